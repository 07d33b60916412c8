#pragma once

#include <QString>

// The mark a running copy of the program leaves on its order file, so that a second copy
// is refused while other programs may still open the file and read it: an advisory lock
// on one byte of the file that SQLite itself never locks, which only copies of this
// program look at. The lock belongs to this object's own open file description (a Linux
// OFD lock), not to the process, so SQLite's locks on the file and this one never touch.
class FileHold {
public:
    // Opens the file, not holding it yet. Throws DbError when it cannot be opened.
    explicit FileHold(const QString& path);
    // Lets go. Destroy it only after SQLite's connection to the file is closed: closing any
    // descriptor of a file drops the POSIX locks the process has on it, SQLite's included.
    ~FileHold();
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;

    // Holds the file; false when another copy of the program holds it.
    bool take();
    // Whether another copy holds the file now.
    bool heldElsewhere() const;

private:
    QString path_;
    int fd_ = -1;
};
