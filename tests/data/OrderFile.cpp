/*
 * Builds a small order database for tests and offers two ways to read it back. The constructor
 * creates the file inside the object's own temporary folder, then fills it through a shared
 * connection that closes before the constructor returns. fieldColumn walks a recordset of the
 * engine, while rawColumn runs SQL on a separate read-only SQLite connection, so a test can
 * compare the two.
 */
#include "tests/data/OrderFile.h"

#include <QFile>

#include <sqlite3.h>

#include "data/Recordset.h"
#include "tools/OrderSchema.h"

OrderFile::OrderFile() {
    createOrderDatabaseFile(path(), false);
    const auto db = open(Database::Access::Shared);
    // The lines of SMIJ01-01 are split by one of DOEJ01-01, so stored order differs from order by
    // number. The doubled quote stores O'NEIL.
    db->execute(QStringLiteral(R"sql(
INSERT INTO cidb (customer_number, first_name, last_name, city) VALUES
  ('SMIJ01', 'JOHN', 'SMITH', 'BOSTON'),
  ('SMIA01', 'ANNA', 'SMITHERS', 'DENVER'),
  ('ONEP01', 'PAT', 'O''NEIL', 'CORK'),
  ('DOEJ01', 'JANE', 'DOE', 'BOSTON');
INSERT INTO indb (item_number, short_description, unit_price, number_in_stock) VALUES
  (7, 'HAMMER', 12.5, 3), (12, 'SAW', 19.99, 10), (112, 'DRILL', 89, 1);
INSERT INTO ordb (order_number, customer_number, last_name, item_number, quantity) VALUES
  ('SMIJ01-01', 'SMIJ01', 'SMITH', 112, 1),
  ('SMIJ01-01', 'SMIJ01', 'SMITH', 7, 2),
  ('DOEJ01-01', 'DOEJ01', 'DOE', 12, 1),
  ('SMIJ01-01', 'SMIJ01', 'SMITH', 12, 3),
  ('SMIJ01-02', 'SMIJ01', 'SMITH', 7, 1);
)sql"));
}

QString OrderFile::path() const {
    return dir_.filePath(QStringLiteral("olv.mdb"));
}

QString OrderFile::folder() const {
    return dir_.path();
}

std::shared_ptr<Database> OrderFile::open(Database::Access access) const {
    return Database::open(path(), access);
}

QByteArray OrderFile::bytes() const {
    QFile file(path());
    // An unreadable file gives the same empty array as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList fieldColumn(Recordset& rs, const QString& field) {
    QStringList values;
    // Starts from the first record wherever rs stood, and leaves it at the end.
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        values << rs.Fields(field).text();
    }
    return values;
}

QStringList rawColumn(const QString& path, const QString& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    QStringList values;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            values << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        }
    } else {
        // A query that cannot be prepared returns its error text as the only entry, so a failed
        // comparison shows the reason.
        values << QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return values;
}
