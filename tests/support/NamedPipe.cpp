#include "tests/support/NamedPipe.h"

#include <chrono>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

namespace {

// Long enough for any honest open or read of a file; short enough for a failing test.
constexpr std::chrono::seconds kPatience{3};
constexpr std::chrono::milliseconds kPoll{50};

}  // namespace

NamedPipe::NamedPipe(const QString& path) : path_(path) {
    QFile::remove(path);
    if (::mkfifo(QFile::encodeName(path).constData(), 0644) != 0) {
        throw std::runtime_error("cannot make the named pipe " + path.toStdString());
    }
    guard_ = std::thread([this] { guard(); });
}

NamedPipe::~NamedPipe() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    stopped_.notify_all();
    guard_.join();
    QFile::remove(path_);
}

void NamedPipe::guard() {
    const QByteArray name = QFile::encodeName(path_);
    std::unique_lock<std::mutex> lock(mutex_);
    if (stopped_.wait_for(lock, kPatience, [this] { return stop_; })) {
        return;
    }
    // Opening for writing without waiting succeeds only while a reader has the pipe open
    // (or waits to); closing it again gives that reader the end of the file. A reader that
    // tries again is let go again.
    while (!stopped_.wait_for(lock, kPoll, [this] { return stop_; })) {
        const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            readerWaited_ = true;
            ::close(fd);
        }
    }
}
