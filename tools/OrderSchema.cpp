#include "tools/OrderSchema.h"

#include <memory>
#include <stdexcept>

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

QString orderSchemaSql() {
    return QStringLiteral(R"sql(
CREATE TABLE cidb (
    customer_number TEXT COLLATE NOCASE NOT NULL UNIQUE,
    first_name      TEXT COLLATE NOCASE,
    last_name       TEXT COLLATE NOCASE,
    address_1       TEXT COLLATE NOCASE,
    ADDRESS_2       TEXT COLLATE NOCASE,
    city            TEXT COLLATE NOCASE,
    state           TEXT COLLATE NOCASE,
    zip_code        TEXT COLLATE NOCASE,
    PHONE_NUMBER    TEXT COLLATE NOCASE
);
CREATE TABLE indb (
    item_number       INTEGER PRIMARY KEY,
    short_description TEXT COLLATE NOCASE,
    long_description  TEXT COLLATE NOCASE,
    unit_price        REAL,
    number_in_stock   INTEGER,
    location          TEXT COLLATE NOCASE,
    image_file_name   TEXT COLLATE NOCASE
);
CREATE TABLE ordb (
    order_number         TEXT COLLATE NOCASE,
    customer_number      TEXT COLLATE NOCASE,
    first_name           TEXT COLLATE NOCASE,
    last_name            TEXT COLLATE NOCASE,
    address_1            TEXT COLLATE NOCASE,
    ADDRESS_2            TEXT COLLATE NOCASE,
    city                 TEXT COLLATE NOCASE,
    state                TEXT COLLATE NOCASE,
    zip_code             TEXT COLLATE NOCASE,
    item_number          INTEGER,
    short_description    TEXT COLLATE NOCASE,
    location             TEXT COLLATE NOCASE,
    quantity             INTEGER,
    unit_price           REAL,
    product_total        TEXT COLLATE NOCASE,
    tax                  TEXT COLLATE NOCASE,
    SHIPPING             TEXT COLLATE NOCASE,
    total_cost           TEXT COLLATE NOCASE,
    PAYMENT_TYPE         TEXT COLLATE NOCASE,
    CREDIT_CARD_NUMBER   TEXT COLLATE NOCASE,
    EXPIRATION_DATE      TEXT COLLATE NOCASE,
    AUTHORIZATION_NUMBER INTEGER,
    confirmation_number  INTEGER,
    SHIP_DATE            TEXT COLLATE NOCASE,
    status               CHAR(10) COLLATE NOCASE
);
CREATE INDEX ordb_order_number ON ordb (order_number);
CREATE INDEX ordb_customer_number ON ordb (customer_number);
)sql");
}

void createOrderDatabaseFile(const QString& path, bool overwrite) {
    QFileInfo info(path);
    if (info.exists()) {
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
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
    if (rc != SQLITE_OK) {
        throw std::runtime_error(QStringLiteral("%1: %2")
                                     .arg(path, QString::fromUtf8(sqlite3_errstr(rc)))
                                     .toStdString());
    }
    char* error = nullptr;
    if (sqlite3_exec(db.get(), orderSchemaSql().toUtf8().constData(), nullptr, nullptr, &error) !=
        SQLITE_OK) {
        const QString reason = QString::fromUtf8(error);
        sqlite3_free(error);
        throw std::runtime_error(QStringLiteral("%1: %2").arg(path, reason).toStdString());
    }
}
