#include "data/FileHold.h"

#include <cerrno>
#include <cstring>

#include <QFile>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "data/DbError.h"

namespace {

// Past the bytes SQLite locks on a database file (its pending, reserved and shared bytes
// at 1 GiB); the lock only marks, so it may lie beyond the end of the file.
constexpr off_t kHoldByte = 0x40000000 + 0x400;

struct flock holdByte(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kHoldByte;
    lock.l_len = 1;
    return lock;
}

[[noreturn]] void cannotHold(const QString& path, const char* what) {
    throw DbError(QStringLiteral("Cannot open the database \"%1\": %2 (%3)")
                      .arg(path, QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno))),
                  SQLITE_CANTOPEN);
}

}  // namespace

FileHold::FileHold(const QString& path) : path_(path) {
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) {
        cannotHold(path, "the file cannot be opened");
    }
}

FileHold::~FileHold() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool FileHold::take() {
    struct flock lock = holdByte(F_WRLCK);
    if (::fcntl(fd_, F_OFD_SETLK, &lock) == 0) {
        return true;
    }
    if (errno == EAGAIN || errno == EACCES) {
        return false;
    }
    cannotHold(path_, "the file cannot be locked");
}

bool FileHold::heldElsewhere() const {
    struct flock lock = holdByte(F_WRLCK);
    if (::fcntl(fd_, F_OFD_GETLK, &lock) != 0) {
        cannotHold(path_, "the file's lock cannot be read");
    }
    return lock.l_type != F_UNLCK;
}
