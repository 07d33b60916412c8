#include "tools/RestoreDatabase.h"

#include <memory>
#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <sqlite3.h>

#include "data/Backup.h"
#include "data/DbError.h"
#include "data/Statement.h"
#include "tools/DatabaseReplacement.h"
#include "tools/OrderSchema.h"

namespace {

const QString kDatabaseName = QStringLiteral("olv.mdb");

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

Connection openReadOnly(const QString& path) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection db(raw, &sqlite3_close);
    if (rc != SQLITE_OK) {
        fail(QStringLiteral("%1: %2").arg(path, db ? QString::fromUtf8(sqlite3_errmsg(db.get()))
                                                   : QString::fromUtf8(sqlite3_errstr(rc))));
    }
    return db;
}

QStringList firstColumn(sqlite3* db, const QString& sql) {
    QStringList values;
    Statement statement(db, sql);
    while (statement.step()) {
        values << statement.column(0).text();
    }
    return values;
}

// The field names of each table, upper case, since the program ignores their case.
QSet<QString> fieldsOf(sqlite3* db, const QString& table) {
    QSet<QString> fields;
    Statement info(db, QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
    info.bind(1, Value(table));
    while (info.step()) {
        fields << info.column(0).text().toUpper();
    }
    return fields;
}

// The tables and fields the program reads, as a new file has them.
void checkTables(sqlite3* backup, const QString& path) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr);
    const Connection expected(raw, &sqlite3_close);
    executeSql(expected.get(), orderSchemaSql());
    const QStringList tables = firstColumn(
        expected.get(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    for (const QString& table : tables) {
        const QSet<QString> has = fieldsOf(backup, table);
        if (has.isEmpty()) {
            fail(QStringLiteral("%1 is not an order file: it has no table %2").arg(path, table));
        }
        for (const QString& field : fieldsOf(expected.get(), table)) {
            if (!has.contains(field)) {
                fail(QStringLiteral("%1 is not an order file: table %2 has no field %3")
                         .arg(path, table, field.toLower()));
            }
        }
    }
}

void checkBackup(sqlite3* backup, const QString& path) {
    QStringList findings;
    try {
        findings = firstColumn(backup, QStringLiteral("PRAGMA integrity_check"));
    } catch (const DbError& e) {
        findings = QStringList{e.message()};
    }
    if (findings != QStringList{QStringLiteral("ok")}) {
        fail(QStringLiteral("%1 is not a whole order file: %2")
                 .arg(path, findings.join(QLatin1String("; "))));
    }
    checkTables(backup, path);
}

}  // namespace

void restoreDatabase(const QString& backup, const QString& dir, bool force) {
    const QString source = QFileInfo(backup).absoluteFilePath();
    if (!QFileInfo(source).isFile()) {
        fail(QStringLiteral("%1: no such file").arg(source));
    }
    const QDir folder(QDir(dir).absolutePath());
    if (!QFileInfo(folder.path()).isDir()) {
        fail(QStringLiteral("%1: no such folder").arg(folder.path()));
    }
    const QString target = folder.filePath(kDatabaseName);
    try {
        const Connection copy = openReadOnly(source);
        checkBackup(copy.get(), source);
        if (QFileInfo::exists(target) && !force) {
            fail(QStringLiteral("%1 already exists; use --force to replace it").arg(target));
        }
        prepareReplacement(target);
        Backup restore(copy.get(), target);
        if (restore.step(-1) != Backup::Step::Done) {
            fail(QStringLiteral("%1 is being written by another program; try again").arg(source));
        }
        restore.finish();
    } catch (const DbError& e) {
        fail(e.message());
    }
}
