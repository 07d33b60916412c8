/*
 * Checks the files SQLite keeps beside a database and words their failures for the clerk.
 * requireWritableCompanions() looks at those already there, requireRoomForLogIndex() tries out the
 * making of a new index, and logIndexFailure() explains an index error SQLite has already
 * reported. The two checks throw DbError with an SQLite code, while logIndexFailure() only returns
 * text.
 */
#include "data/Companions.h"

#include <cerrno>
#include <cstring>

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include "data/DbError.h"
#include "data/FileAccess.h"

namespace {

const char* const kLog = "-wal";
const char* const kIndex = "-shm";
const char* const kJournal = "-journal";

// What SQLite maps of the index at the first read: its first region.
constexpr off_t kLogIndexSize = 32768;

QString companion(const QString& path, const char* suffix) {
    return path + QLatin1String(suffix);
}

QString nameOf(const QString& file) {
    return QFileInfo(file).fileName();
}

// The effective user is the one whose rights decide a write; a user without an account name is
// shown by number.
QString thisUser() {
    const passwd* user = ::getpwuid(::geteuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(::geteuid());
}

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// What the clerk can do about a file that cannot be made for the reason given.
QString whatToDo(int error) {
    // A full disk, a file size limit and a used-up quota are all cured by making room.
    const bool full = error == ENOSPC || error == EFBIG || error == EDQUOT;
    return full ? QStringLiteral("make room on the disk, then start the program again")
                : QStringLiteral("then start the program again");
}

[[noreturn]] void cannotWrite(const QFileInfo& file) {
    const QString me = thisUser();
    const QString owner = file.owner().isEmpty() ? QString::number(file.ownerId()) : file.owner();
    const QString path = file.absoluteFilePath();
    // Only a file's owner (or root) may change its mode, so chmod is advised for one's own file
    // and chown for another's.
    if (file.ownerId() != ::geteuid()) {
        throw DbError(QStringLiteral("%1 beside it belongs to %2 and cannot be written by %3: "
                                     "have %2 give it to %3 (chown %3 \"%4\"), then start the "
                                     "program again")
                          .arg(file.fileName(), owner, me, path),
                      SQLITE_READONLY);
    }
    throw DbError(QStringLiteral("%1 beside it is read-only and cannot be written: make it "
                                 "writable (chmod u+w \"%2\"), then start the program again")
                      .arg(file.fileName(), path),
                  SQLITE_READONLY);
}

}  // namespace

void requireWritableCompanions(const QString& path) {
    for (const char* suffix : {kLog, kIndex, kJournal}) {
        const QFileInfo file(companion(path, suffix));
        if (!file.exists()) {
            continue;
        }
        // This comes before the write test, because a folder may well be writable and would pass
        // it.
        if (!file.isFile()) {
            throw DbError(QStringLiteral("%1 beside it is %2, where SQLite keeps a file of its "
                                         "own: move it out of the folder, then start the "
                                         "program again")
                              .arg(file.fileName(), file.isDir() ? QStringLiteral("a folder")
                                                                 : QStringLiteral("no file")),
                          SQLITE_CANTOPEN);
        }
        if (!isWritable(file)) {
            cannotWrite(file);
        }
    }
}

void requireRoomForLogIndex(const QString& path) {
    const QString index = companion(path, kIndex);
    // O_EXCL makes the open fail if an index exists, so the file removed below is certain to be
    // the one made here and not an index in use.
    const int fd =
        ::open(QFile::encodeName(index).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Saved at once, as later calls may overwrite errno.
        const int error = errno;
        if (error == EEXIST) {
            return;  // SQLite takes the one there
        }
        throw DbError(QStringLiteral("%1, the index of its log, cannot be made beside it (%2): %3")
                          .arg(nameOf(index), systemReason(error), whatToDo(error)),
                      SQLITE_IOERR_SHMOPEN);
    }
    // Reserves real disk blocks, where merely setting the size could leave a hole and hide a full
    // disk. The call returns its error and does not set errno. The trial file is removed before
    // the result is looked at, so a failure leaves none behind.
    const int error = ::posix_fallocate(fd, 0, kLogIndexSize);
    ::close(fd);
    ::unlink(QFile::encodeName(index).constData());
    if (error != 0) {
        throw DbError(QStringLiteral("%1, the index of its log, cannot be made beside it (%2): %3")
                          .arg(nameOf(index), systemReason(error), whatToDo(error)),
                      SQLITE_IOERR_SHMSIZE);
    }
}

QString logIndexFailure(const QString& path, int extendedCode, int systemError) {
    // These are extended codes; a plain SQLITE_IOERR matches none of them and gives the empty
    // answer.
    switch (extendedCode) {
        case SQLITE_IOERR_SHMOPEN:
        case SQLITE_IOERR_SHMSIZE:
        case SQLITE_IOERR_SHMMAP:
        case SQLITE_IOERR_SHMLOCK:
            break;
        default:
            return {};
    }
    // A systemError of 0 means the system gave no reason, so SQLite's general wording stands in
    // and the advice is just to start again.
    return QStringLiteral("%1, the index of its log, cannot be made or read beside it (%2): %3")
        .arg(nameOf(companion(path, kIndex)),
             systemError != 0 ? systemReason(systemError) : QStringLiteral("disk I/O error"),
             whatToDo(systemError));
}
