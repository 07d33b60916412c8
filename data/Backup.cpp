#include "data/Backup.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/Database.h"
#include "data/DatabaseFiles.h"
#include "data/DbError.h"
#include "data/FileAccess.h"
#include "data/FileHold.h"
#include "data/Statement.h"

namespace {

// code: SQLite's result code when SQLite refused; 0 for the refusals of our own.
[[noreturn]] void cannotCopy(const QString& target, const QString& reason, int code = 0) {
    throw DbError(QStringLiteral("Cannot copy the database to \"%1\": %2").arg(target, reason),
                  code);
}

// The copy's name until it is complete and checked: hidden, and short whatever the
// target's name, so that every name the file system allows has room beside it.
const QString kCopyTemplate = QStringLiteral(".olv-backup-XXXXXX.partial");
// Such a copy, or a file SQLite kept beside it; the first part is the copy's own name.
const QRegularExpression kCopyName(
    QStringLiteral(R"(^(\.olv-backup-[A-Za-z0-9]{6}\.partial)(-journal|-wal|-shm)?$)"));

const QStringList kWhole{QStringLiteral("ok")};

std::filesystem::path nativePath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// So that the new name survives a power cut as well as the pages do.
void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void keepOwner(const QString& copy, const QString& old) {
    struct stat owner {};
    const QByteArray path = QFile::encodeName(copy);
    if (::stat(QFile::encodeName(old).constData(), &owner) != 0) {
        return;
    }
    if (::chown(path.constData(), owner.st_uid, owner.st_gid) != 0 &&
        ::chown(path.constData(), static_cast<uid_t>(-1), owner.st_gid) != 0) {
        // Neither is this user's to give: the copy stays theirs, as any file they write.
    }
}

// The longest name the folder's file system takes, in bytes.
long longestName(const QString& folder) {
    const long longest = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return longest > 0 ? longest : NAME_MAX;
}

void checkTarget(const QString& target, const QString& source) {
    if (const QString own = databaseFileAt(target, source); !own.isEmpty()) {
        cannotCopy(target, own == source ? QStringLiteral("it is the database being copied")
                                         : QStringLiteral("it is %1, a file of the database "
                                                          "being copied")
                                               .arg(QFileInfo(own).fileName()));
    }
    const QFileInfo info(target);
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir()) {
        cannotCopy(target, QStringLiteral("its folder does not exist"));
    }
    if (!isWritable(folder)) {
        cannotCopy(target, QStringLiteral("its folder is read-only"));
    }
    if (info.isDir()) {
        cannotCopy(target, QStringLiteral("it is a folder"));
    }
    if (info.exists() && !isWritable(info)) {
        cannotCopy(target, QStringLiteral("the file is read-only"));
    }
    const qsizetype length = QFile::encodeName(info.fileName()).size();
    if (const long longest = longestName(folder.absoluteFilePath()); length > longest) {
        cannotCopy(target, QStringLiteral("its name is %1 bytes long, and the file system takes "
                                          "at most %2")
                               .arg(length)
                               .arg(longest));
    }
}

// "ok" alone for a whole database; the first thing found wrong otherwise. Throws DbError
// when the check cannot be made at all.
QStringList quickCheckFindings(sqlite3* db) {
    QStringList findings;
    Statement check(db, QStringLiteral("PRAGMA quick_check(1)"));
    while (check.step()) {
        findings << check.column(0).text();
    }
    return findings;
}

// A copy only a running backup holds may be in the middle of being written.
bool heldByABackup(const QString& copy) {
    try {
        return FileHold(copy).heldElsewhere();
    } catch (const DbError&) {
        return true;  // not ours to judge, nor to remove
    }
}

}  // namespace

struct Backup::Impl {
    QString source;
    QString target;
    QString partial;  // the copy until it is complete and checked
    sqlite3* from = nullptr;
    // Marks the copy as this backup's, so that another backup into the folder leaves it.
    // Let go only once the copy's connection is closed.
    std::unique_ptr<FileHold> hold;
    sqlite3* copy = nullptr;
    sqlite3_backup* backup = nullptr;
    int pageCount = 0;
    int pagesCopied = 0;
    bool done = false;
    bool finished = false;

    [[noreturn]] void fail(const QString& reason, int code = 0) const {
        cannotCopy(target, reason, code);
    }

    // Every failure of SQLite's while the copy is made gives the copy up and says whether
    // the database being copied is whole, so that a copy that could not be written (a full
    // disk) is never taken for damage to the file it copies.
    [[noreturn]] void copyFailed(const QString& reason, int code) {
        close();
        QStringList findings;
        try {
            findings = quickCheckFindings(from);
        } catch (const DbError& e) {
            findings = QStringList{e.message()};
        }
        if (findings != kWhole) {
            fail(QStringLiteral("the database being copied did not check out whole (SQLite: %1)")
                     .arg(findings.join(QLatin1String("; "))),
                 SQLITE_CORRUPT);
        }
        fail(QStringLiteral("the copy could not be written completely (%1); the database being "
                            "copied is whole")
                 .arg(reason),
             code);
    }
    [[noreturn]] void failWithCopyError() {
        copyFailed(QString::fromUtf8(sqlite3_errmsg(copy)), sqlite3_extended_errcode(copy));
    }

    void makeCopyFile() {
        QTemporaryFile file(QFileInfo(target).absolutePath() + QLatin1Char('/') + kCopyTemplate);
        file.setAutoRemove(false);
        if (!file.open()) {
            fail(
                QStringLiteral("a file cannot be made in its folder (%1)").arg(file.errorString()));
        }
        partial = file.fileName();
        file.close();
        try {
            hold = std::make_unique<FileHold>(partial);
            hold->take();
        } catch (const DbError& e) {
            fail(e.message());
        }
    }

    // What a backup that was killed left: copies that never took a name. Only those
    // older than this backup's own copy and held by no running backup go.
    void removeAbandonedCopies() const {
        const QFileInfo ours(partial);
        const QDir folder = ours.absoluteDir();
        const QFileInfoList candidates = folder.entryInfoList(
            {QStringLiteral(".olv-backup-*")}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& file : candidates) {
            const QRegularExpressionMatch name = kCopyName.match(file.fileName());
            if (!name.hasMatch() || name.captured(1) == ours.fileName() ||
                file.lastModified() >= ours.lastModified()) {
                continue;
            }
            const QString copyOfIt = folder.filePath(name.captured(1));
            if (QFileInfo::exists(copyOfIt) && heldByABackup(copyOfIt)) {
                continue;
            }
            QFile::remove(file.absoluteFilePath());
        }
    }

    void start() {
        makeCopyFile();
        removeAbandonedCopies();
        const int rc = sqlite3_open_v2(QFile::encodeName(partial).constData(), &copy,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            if (copy) {
                failWithCopyError();
            }
            copyFailed(QString::fromUtf8(sqlite3_errstr(rc)), rc);
        }
        sqlite3_extended_result_codes(copy, 1);
        // The copy is thrown away whole when anything fails, so it needs no journal; and
        // it is this connection's alone, so the log a copy of a file in write-ahead-log
        // mode opens keeps its index in memory, with no -shm to find room for on the disk.
        try {
            executeSql(
                copy, QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA locking_mode = EXCLUSIVE"));
        } catch (const DbError& e) {
            copyFailed(e.message(), e.code());
        }
        backup = sqlite3_backup_init(copy, "main", from, "main");
        if (!backup) {
            failWithCopyError();
        }
    }

    // Gives the backup and the connection up; SQLite's code of the last step.
    int close() {
        int rc = SQLITE_OK;
        if (backup) {
            rc = sqlite3_backup_finish(backup);
            backup = nullptr;
        }
        if (copy) {
            sqlite3_close_v2(copy);
            copy = nullptr;
        }
        return rc;
    }

    void checkCopy() {
        QStringList findings;
        try {
            findings = quickCheckFindings(copy);
        } catch (const DbError& e) {
            copyFailed(e.message(), e.code());
        }
        if (findings != kWhole) {
            // Written, but not read back as it was written.
            copyFailed(QStringLiteral("SQLite's check of the copy found: %1")
                           .arg(findings.join(QLatin1String("; "))),
                       SQLITE_IOERR);
        }
    }

    // A copy of a file in write-ahead-log mode says so in its header; the copy is one
    // file with the rollback journal instead, whole by itself wherever it is put.
    void standAlone() {
        try {
            executeSql(copy, QStringLiteral("PRAGMA journal_mode = DELETE"));
        } catch (const DbError& e) {
            copyFailed(e.message(), e.code());
        }
    }

    void removePartial() {
        if (!partial.isEmpty()) {
            for (const QString& file : databaseFiles(partial)) {
                QFile::remove(file);
            }
        }
    }
};

Backup::Backup(const Database& source, const QString& target) : Backup(source.handle(), target) {}

Backup::Backup(sqlite3* source, const QString& target) : impl_(std::make_unique<Impl>()) {
    impl_->from = source;
    impl_->source = QString::fromUtf8(sqlite3_db_filename(source, "main"));
    impl_->target = QFileInfo(target).absoluteFilePath();
    checkTarget(impl_->target, impl_->source);
    try {
        impl_->start();
    } catch (...) {
        impl_->close();
        impl_->removePartial();
        throw;
    }
}

Backup::~Backup() {
    impl_->close();
    if (!impl_->finished) {
        impl_->removePartial();
    }
}

Backup::Step Backup::step(int pages) {
    Impl& d = *impl_;
    if (d.done) {
        return Step::Done;
    }
    if (!d.backup) {
        d.fail(QStringLiteral("the backup was already given up"));
    }
    const int rc = sqlite3_backup_step(d.backup, pages);
    d.pageCount = sqlite3_backup_pagecount(d.backup);
    d.pagesCopied = d.pageCount - sqlite3_backup_remaining(d.backup);
    switch (rc & 0xff) {
        case SQLITE_OK:
            return Step::Copying;
        case SQLITE_DONE:
            d.done = true;
            return Step::Done;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Step::Waiting;
        default:
            break;
    }
    QString reason = QString::fromUtf8(sqlite3_errstr(rc));
    // "disk I/O error" alone does not tell a full disk from a failing one; SQLite files
    // the system's reason with the copy's connection once the backup is given up.
    sqlite3_backup_finish(d.backup);
    d.backup = nullptr;
    if (const int error = sqlite3_system_errno(d.copy); error != 0) {
        reason += QStringLiteral(": %1").arg(QString::fromLocal8Bit(std::strerror(error)));
    }
    d.copyFailed(reason, rc);
}

int Backup::pageCount() const {
    return impl_->pageCount;
}

int Backup::pagesCopied() const {
    return impl_->pagesCopied;
}

void Backup::finish() {
    Impl& d = *impl_;
    if (!d.done) {
        d.fail(QStringLiteral("the copy is not complete"));
    }
    if (d.backup) {
        const int rc = sqlite3_backup_finish(d.backup);
        d.backup = nullptr;
        if (rc != SQLITE_OK) {
            d.copyFailed(QString::fromUtf8(sqlite3_errstr(rc)), rc);
        }
    }
    d.checkCopy();
    d.standAlone();
    d.close();
    // Whatever the copy's connection left beside it belongs to the temporary name only.
    for (const QString& companion : databaseFiles(d.partial).mid(1)) {
        QFile::remove(companion);
    }
    // As private as the file it replaces, or else as the file it copies. A file replaced
    // keeps its owner and group too, where this user may give them (root restoring the
    // clerks' file), so that those who wrote it still may.
    const bool replacing = QFileInfo::exists(d.target);
    if (replacing) {
        keepOwner(d.partial, d.target);
    }
    QFile::setPermissions(d.partial, QFile::permissions(replacing ? d.target : d.source));
    std::error_code error;
    std::filesystem::rename(nativePath(d.partial), nativePath(d.target), error);
    if (error) {
        d.fail(QString::fromStdString(error.message()));
    }
    d.finished = true;
    d.hold.reset();
    syncFolder(QFileInfo(d.target).absolutePath());
}

const QString& Backup::target() const {
    return impl_->target;
}
