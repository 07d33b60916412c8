#include "tools/OrderSchema.h"

#include <stdexcept>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include "data/Connection.h"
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

bool schemaHolds(sqlite3* db, const char* name) {
    Statement find(db,
                   QStringLiteral("SELECT 1 FROM sqlite_schema WHERE name = ?1 COLLATE NOCASE"));
    find.bind(1, Value(QLatin1String(name)));
    const bool found = find.step();
    find.restart();
    return found;
}

[[noreturn]] void notAnOrderFile(const QString& path, const QString& reason) {
    throw DbError(QStringLiteral("%1 is not an order file: %2").arg(path, reason));
}

// One entry of a database's schema: a table, an index, a view or a trigger.
struct SchemaObject {
    QString type;
    QString name;
    QString table;
    QString sql;  // empty for an index SQLite makes by itself
};

std::vector<SchemaObject> schemaObjects(sqlite3* db) {
    std::vector<SchemaObject> objects;
    Statement list(db, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_schema "
                                      "ORDER BY rowid"));
    while (list.step()) {
        objects.push_back({list.column(0).text(), list.column(1).text(), list.column(2).text(),
                           list.column(3).text()});
    }
    return objects;
}

// The objects a new file gets from the description: its tables and indexes, and the
// indexes SQLite makes by itself for what the tables declare.
const std::vector<SchemaObject>& ownObjects() {
    static const std::vector<SchemaObject> objects = [] {
        const Connection made =
            openConnection(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        executeSql(made.get(), orderSchemaSql());
        return schemaObjects(made.get());
    }();
    return objects;
}

const SchemaObject* ownObject(const QString& name) {
    for (const SchemaObject& own : ownObjects()) {
        if (own.name.compare(name, Qt::CaseInsensitive) == 0) {
            return &own;
        }
    }
    return nullptr;
}

// What an object is, with its article: a virtual table is listed as a table.
QString kindOf(const SchemaObject& object) {
    if (object.type == QLatin1String("table") &&
        object.sql.simplified().startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive)) {
        return QStringLiteral("a virtual table");
    }
    return (object.type == QLatin1String("index") ? QStringLiteral("an ") : QStringLiteral("a ")) +
           object.type;
}

// A definition told apart from another only by what it says: blanks between words count
// as one, blanks beside a bracket or a comma not at all, and letters in either case alike.
QString definition(const QString& sql) {
    static const QRegularExpression aroundPunctuation(QStringLiteral("\\s*([(),])\\s*"));
    return sql.simplified().replace(aroundPunctuation, QStringLiteral("\\1")).toCaseFolded();
}

// Only what the program makes, each of its own kind: a trigger, a view or a virtual table
// in the file would run code of its own on the program's reads and writes. One of the
// program's names given to something else is told first: it says the most.
void requireOnlyOwnObjects(sqlite3* db, const QString& path) {
    const std::vector<SchemaObject> objects = schemaObjects(db);
    for (const SchemaObject& object : objects) {
        const SchemaObject* own = ownObject(object.name);
        if (own && kindOf(object) != kindOf(*own)) {
            notAnOrderFile(path, QStringLiteral("%1 is %2, where the program makes %3")
                                     .arg(object.name, kindOf(object), kindOf(*own)));
        }
    }
    for (const SchemaObject& object : objects) {
        if (!ownObject(object.name)) {
            notAnOrderFile(path,
                           QStringLiteral("it holds the %1 %2, which the program never makes")
                               .arg(kindOf(object).section(QLatin1Char(' '), 1), object.name));
        }
    }
}

// Each table and index defined as the description defines it: a default value, a conflict
// clause, a computed field or a table without row numbers would change what a store does.
void requireOwnDefinitions(sqlite3* db, const QString& path) {
    for (const SchemaObject& object : schemaObjects(db)) {
        const SchemaObject* own = ownObject(object.name);
        if (own && (definition(object.sql) != definition(own->sql) ||
                    object.table.compare(own->table, Qt::CaseInsensitive) != 0)) {
            notAnOrderFile(path,
                           QStringLiteral("the %1 %2 is not defined as the program defines it")
                               .arg(kindOf(object).section(QLatin1Char(' '), 1), object.name));
        }
    }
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
        if (!schemaHolds(db, table.name)) {
            notAnOrderFile(path,
                           QStringLiteral("it has no table %1").arg(QLatin1String(table.name)));
        }
    }
    requireOnlyOwnObjects(db, path);
    for (const OrderTable& table : orderTables()) {
        const QStringList has = upperCaseFieldsOf(db, table.name);
        for (const OrderColumn& column : table.columns) {
            if (!has.contains(QString::fromLatin1(column.name).toUpper())) {
                notAnOrderFile(path,
                               QStringLiteral("table %1 has no field %2")
                                   .arg(QLatin1String(table.name), QLatin1String(column.name)));
            }
        }
    }
    requireOwnDefinitions(db, path);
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
