#include "tools/RestoreDatabase.h"

#include <memory>
#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include "data/Backup.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Statement.h"
#include "tools/DatabaseReplacement.h"
#include "tools/OrderSchema.h"

namespace {

const QString kDatabaseName = QStringLiteral("olv.mdb");

[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

Connection openReadOnly(const QString& path) {
    try {
        return openConnection(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    } catch (const DbError& e) {
        fail(QStringLiteral("%1: %2").arg(path, e.message()));
    }
}

QStringList firstColumn(sqlite3* db, const QString& sql) {
    QStringList values;
    Statement statement(db, sql);
    while (statement.step()) {
        values << statement.column(0).text();
    }
    return values;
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
    requireOrderTables(backup, path);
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
