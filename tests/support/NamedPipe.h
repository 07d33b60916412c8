#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <QString>

// A named pipe in place of a file, for code that must never open one blindly. Should that
// code wait on it all the same, the pipe's guard opens it for writing after a few seconds
// and closes it again, so that the waiting reader sees an empty file and the test goes on
// to fail instead of hanging the run:
//
//     NamedPipe banner(program.folder.filePath("olv.bmp"));
//     ... load the customer form ...
//     EXPECT_FALSE(banner.readerWaited());
class NamedPipe {
public:
    // Replaces whatever is at path by a named pipe.
    explicit NamedPipe(const QString& path);
    ~NamedPipe();
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    // Whether the guard found a reader waiting on the pipe and let it go.
    bool readerWaited() const { return readerWaited_; }

private:
    void guard();

    QString path_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::atomic<bool> readerWaited_ = false;
    std::thread guard_;
};
