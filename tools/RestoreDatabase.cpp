/*
 * Restores a backup by opening it read-only, checking its contents, copying it page by page and
 * only then letting the copy take the name of the order database. The checks run from the cheap
 * ones on paths to the full read of the backup, and each failure leaves as a std::runtime_error.
 * The swap itself is left to replaceDatabase, which also deals with the old file's journals.
 */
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
#include "data/DatabaseFiles.h"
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

// SQLite gives a backup in write-ahead-log mode an empty log and its index as soon as it
// reads it, and leaves them there; those it made go again once the backup is closed, so
// that reading a backup kept in the shop's folder leaves the folder as it was.
class MadeBesideTheBackup {
public:
    // Has to run before the backup is opened: it records which of the two files were there
    // already, and those are never removed.
    explicit MadeBesideTheBackup(const QString& backup)
        : log_(databaseFiles(backup)[2]),
          index_(databaseFiles(backup)[3]),
          hadLog_(QFileInfo::exists(log_)),
          hadIndex_(QFileInfo::exists(index_)) {}
    ~MadeBesideTheBackup() {
        // Only an empty log goes, since one with content may hold stores that are not yet in the
        // backup itself. The index is considered only together with the log.
        if (!hadLog_ && QFileInfo(log_).isFile() && QFileInfo(log_).size() == 0) {
            QFile::remove(log_);
            if (!hadIndex_) {
                QFile::remove(index_);
            }
        }
    }
    MadeBesideTheBackup(const MadeBesideTheBackup&) = delete;
    MadeBesideTheBackup& operator=(const MadeBesideTheBackup&) = delete;

private:
    QString log_;
    QString index_;
    bool hadLog_;
    bool hadIndex_;
};

// Reading the folder's own olv.mdb or its log as the backup would already change them.
void refuseTheFoldersOwnFiles(const QString& source, const QString& target) {
    if (const QString own = databaseFileAt(source, target); !own.isEmpty()) {
        fail(QStringLiteral("%1 is the folder's own %2, not a backup of it")
                 .arg(source, QFileInfo(own).fileName()));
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

// A whole file answers the integrity check with the single row "ok"; other rows describe damage.
// An error while reading, as from a file that is no database, counts as a finding too.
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

QStringList restoreDatabase(const QString& backup, const QString& dir, bool force) {
    const QString source = QFileInfo(backup).absoluteFilePath();
    if (!QFileInfo(source).isFile()) {
        fail(QStringLiteral("%1: no such file").arg(source));
    }
    const QDir folder(QDir(dir).absolutePath());
    if (!QFileInfo(folder.path()).isDir()) {
        fail(QStringLiteral("%1: no such folder").arg(folder.path()));
    }
    const QString target = folder.filePath(kDatabaseName);
    refuseTheFoldersOwnFiles(source, target);
    try {
        // Declared before the connection so that it is destroyed after it: the log and index may
        // go only once the backup is closed.
        const MadeBesideTheBackup cleanUp(source);
        const Connection copy = openReadOnly(source);
        checkBackup(copy.get(), source);
        if (QFileInfo::exists(target) && !force) {
            fail(QStringLiteral("%1 already exists; use --force to replace it").arg(target));
        }
        checkNotInUse(target);
        Backup restore(copy.get(), target);
        // A step of -1 asks for all remaining pages at once, so a result other than Done means the
        // copy is incomplete and must not be put in place.
        if (restore.step(-1) != Backup::Step::Done) {
            fail(QStringLiteral("%1 is being written by another program; try again").arg(source));
        }
        // finish() is handed over rather than called here, because the old journals must be out of
        // the way before the new file takes the name.
        return replaceDatabase(target, [&restore] { restore.finish(); });
    } catch (const DbError& e) {
        fail(e.message());
    }
}
