#include "data/Backup.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "data/Database.h"
#include "data/DbError.h"
#include "data/FileAccess.h"
#include "data/Statement.h"

namespace {

// code: SQLite's result code when SQLite refused; 0 for the refusals of our own.
[[noreturn]] void cannotCopy(const QString& target, const QString& reason, int code = 0) {
    throw DbError(QStringLiteral("Cannot copy the database to \"%1\": %2").arg(target, reason),
                  code);
}

// The files SQLite may keep beside a database while a connection has it open.
QStringList withCompanions(const QString& path) {
    return {path, path + QStringLiteral("-journal"), path + QStringLiteral("-wal"),
            path + QStringLiteral("-shm")};
}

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

bool sameFile(const QString& a, const QString& b) {
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

void checkTarget(const QString& target, const QString& source) {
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
    if (sameFile(target, source)) {
        cannotCopy(target, QStringLiteral("it is the database being copied"));
    }
}

}  // namespace

struct Backup::Impl {
    QString source;
    QString target;
    QString partial;  // the copy until it is complete and checked
    sqlite3* copy = nullptr;
    sqlite3_backup* backup = nullptr;
    int pageCount = 0;
    int pagesCopied = 0;
    bool done = false;
    bool finished = false;

    [[noreturn]] void fail(const QString& reason, int code = 0) const {
        cannotCopy(target, reason, code);
    }
    [[noreturn]] void failWithCopyError() const {
        fail(QString::fromUtf8(sqlite3_errmsg(copy)), sqlite3_extended_errcode(copy));
    }

    void start(sqlite3* source) {
        QTemporaryFile file(QFileInfo(target).absolutePath() + QStringLiteral("/.") +
                            QFileInfo(target).fileName() + QStringLiteral(".partial-XXXXXX"));
        file.setAutoRemove(false);
        if (!file.open()) {
            fail(file.errorString());
        }
        partial = file.fileName();
        file.close();
        const int rc = sqlite3_open_v2(QFile::encodeName(partial).constData(), &copy,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            if (copy) {
                failWithCopyError();
            }
            fail(QString::fromUtf8(sqlite3_errstr(rc)), rc);
        }
        sqlite3_extended_result_codes(copy, 1);
        // The copy is thrown away whole when anything fails, so it needs no journal.
        try {
            executeSql(copy, QStringLiteral("PRAGMA journal_mode = OFF"));
        } catch (const DbError& e) {
            fail(e.message(), e.code());
        }
        backup = sqlite3_backup_init(copy, "main", source, "main");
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

    void quickCheck() {
        QStringList findings;
        try {
            Statement check(copy, QStringLiteral("PRAGMA quick_check"));
            while (check.step()) {
                findings << check.column(0).text();
            }
        } catch (const DbError& e) {
            findings = QStringList{e.message()};
        }
        if (findings != QStringList{QStringLiteral("ok")}) {
            fail(QStringLiteral("the copy did not check out whole (%1)")
                     .arg(findings.join(QLatin1String("; "))),
                 SQLITE_CORRUPT);
        }
    }

    // A copy of a file in write-ahead-log mode says so in its header; the copy is one
    // file with the rollback journal instead, whole by itself wherever it is put.
    void standAlone() {
        try {
            executeSql(copy, QStringLiteral("PRAGMA journal_mode = DELETE"));
        } catch (const DbError& e) {
            fail(e.message(), e.code());
        }
    }

    void removePartial() {
        if (!partial.isEmpty()) {
            for (const QString& file : withCompanions(partial)) {
                QFile::remove(file);
            }
        }
    }
};

Backup::Backup(const Database& source, const QString& target) : Backup(source.handle(), target) {}

Backup::Backup(sqlite3* source, const QString& target) : impl_(std::make_unique<Impl>()) {
    impl_->source = QString::fromUtf8(sqlite3_db_filename(source, "main"));
    impl_->target = QFileInfo(target).absoluteFilePath();
    checkTarget(impl_->target, impl_->source);
    try {
        impl_->start(source);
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
        reason += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(error)));
    }
    d.close();
    d.fail(reason, rc);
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
            d.fail(QString::fromUtf8(sqlite3_errstr(rc)), rc);
        }
    }
    d.quickCheck();
    d.standAlone();
    d.close();
    // Whatever the copy's connection left beside it belongs to the temporary name only.
    for (const QString& companion : withCompanions(d.partial).mid(1)) {
        QFile::remove(companion);
    }
    // As private as the file it replaces, or else as the file it copies.
    const QString model = QFileInfo::exists(d.target) ? d.target : d.source;
    QFile::setPermissions(d.partial, QFile::permissions(model));
    std::error_code error;
    std::filesystem::rename(nativePath(d.partial), nativePath(d.target), error);
    if (error) {
        d.fail(QString::fromStdString(error.message()));
    }
    d.finished = true;
    syncFolder(QFileInfo(d.target).absolutePath());
}

const QString& Backup::target() const {
    return impl_->target;
}
