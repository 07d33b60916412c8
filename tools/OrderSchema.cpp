#include "tools/OrderSchema.h"

#include <stdexcept>

#include <QFile>
#include <QFileInfo>

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Statement.h"

namespace {

constexpr const char* kText = "TEXT COLLATE NOCASE";

QStringList upperCaseFieldsOf(sqlite3* db, const char* table) {
    QStringList fields;
    Statement info(db, QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
    info.bind(1, Value(QLatin1String(table)));
    while (info.step()) {
        fields << info.column(0).text().toUpper();
    }
    return fields;
}

}  // namespace

const std::vector<OrderTable>& orderTables() {
    // clang-format off
    static const std::vector<OrderTable> tables = {
        {"cidb", {
            {"customer_number", "TEXT COLLATE NOCASE NOT NULL UNIQUE"},
            {"first_name", kText},
            {"last_name", kText},
            {"address_1", kText},
            {"ADDRESS_2", kText},
            {"city", kText},
            {"state", kText},
            {"zip_code", kText},
            {"PHONE_NUMBER", kText},
        }},
        {"indb", {
            {"item_number", "INTEGER PRIMARY KEY"},
            {"short_description", kText},
            {"long_description", kText},
            {"unit_price", "REAL"},
            {"number_in_stock", "INTEGER"},
            {"location", kText},
            {"image_file_name", kText},
        }},
        {"ordb", {
            {"order_number", kText},
            {"customer_number", kText},
            {"first_name", kText},
            {"last_name", kText},
            {"address_1", kText},
            {"ADDRESS_2", kText},
            {"city", kText},
            {"state", kText},
            {"zip_code", kText},
            {"item_number", "INTEGER"},
            {"short_description", kText},
            {"location", kText},
            {"quantity", "INTEGER"},
            {"unit_price", "REAL"},
            {"product_total", kText},
            {"tax", kText},
            {"SHIPPING", kText},
            {"total_cost", kText},
            {"PAYMENT_TYPE", kText},
            {"CREDIT_CARD_NUMBER", kText},
            {"EXPIRATION_DATE", kText},
            {"AUTHORIZATION_NUMBER", "INTEGER"},
            {"confirmation_number", "INTEGER"},
            {"SHIP_DATE", kText},
            {"status", "CHAR(10) COLLATE NOCASE"},
        }},
    };
    // clang-format on
    return tables;
}

QStringList orderColumnNames(const QString& table) {
    for (const OrderTable& t : orderTables()) {
        if (table.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0) {
            QStringList names;
            for (const OrderColumn& c : t.columns) {
                names << QLatin1String(c.name);
            }
            return names;
        }
    }
    throw std::logic_error("olv.mdb has no table " + table.toStdString());
}

void requireOrderTables(sqlite3* db, const QString& path) {
    for (const OrderTable& table : orderTables()) {
        const QStringList has = upperCaseFieldsOf(db, table.name);
        if (has.isEmpty()) {
            throw DbError(QStringLiteral("%1 is not an order file: it has no table %2")
                              .arg(path, QLatin1String(table.name)));
        }
        for (const OrderColumn& column : table.columns) {
            if (!has.contains(QString::fromLatin1(column.name).toUpper())) {
                throw DbError(
                    QStringLiteral("%1 is not an order file: table %2 has no field %3")
                        .arg(path, QLatin1String(table.name), QLatin1String(column.name)));
            }
        }
    }
}

QString orderSchemaSql() {
    QString sql;
    for (const OrderTable& t : orderTables()) {
        QStringList columns;
        for (const OrderColumn& c : t.columns) {
            columns
                << QStringLiteral("    %1 %2").arg(QLatin1String(c.name), QLatin1String(c.type));
        }
        sql += QStringLiteral("CREATE TABLE %1 (\n%2\n);\n")
                   .arg(QLatin1String(t.name), columns.join(QStringLiteral(",\n")));
    }
    // The order forms find an order's lines and a customer's orders by these.
    sql += QStringLiteral(
        "CREATE INDEX ordb_order_number ON ordb (order_number);\n"
        "CREATE INDEX ordb_customer_number ON ordb (customer_number);\n");
    return sql;
}

void createOrderDatabaseFile(const QString& path, bool overwrite) {
    if (QFileInfo::exists(path)) {
        if (!overwrite) {
            throw std::runtime_error(QStringLiteral("%1 already exists; use --force to replace it")
                                         .arg(path)
                                         .toStdString());
        }
        if (!QFile::remove(path)) {
            throw std::runtime_error(
                QStringLiteral("%1: cannot remove the old file").arg(path).toStdString());
        }
    }
    try {
        Database::createFile(path, orderSchemaSql());
    } catch (const DbError& e) {
        throw std::runtime_error(e.message().toStdString());
    }
}
