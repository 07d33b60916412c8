#pragma once

#include <memory>

#include <QString>

struct sqlite3;

class Database;

// A consistent copy of a database in another file, made with SQLite's online backup a
// few pages at a time, so that the caller can show progress and offer Cancel while the
// program keeps its hold on the file. The copy is written under a short hidden temporary
// name beside the target and takes the target's name only once it is complete and
// checked: a failed or abandoned backup leaves nothing behind, a file that had the name
// stays as it was until then, and what a killed backup left in the folder goes with the
// next backup into it.
class Backup {
public:
    enum class Step {
        Copying,  // more pages to copy
        Waiting,  // the source is in the middle of a write; try again shortly
        Done,     // every page is copied; finish() may follow
    };

    // Starts a copy of the open database into target. Throws DbError naming the target
    // when its folder is missing or read-only, when it is the source or one of the files
    // SQLite keeps beside it (by name, link or another spelling), a folder, or a name too
    // long for the file system, or when the copy cannot be started.
    Backup(const Database& source, const QString& target);
    // The same from a connection of the caller's, e.g. one opened read-only on a copy.
    Backup(sqlite3* source, const QString& target);
    // Removes the copy unless finish() has given it the target's name.
    ~Backup();
    Backup(const Backup&) = delete;
    Backup& operator=(const Backup&) = delete;

    // Copies up to pages more pages; a negative count copies the rest. Throws DbError
    // (a full disk, a failing write). A failure of the copy says whether the source checks
    // out whole; when it does not, the code is SQLITE_CORRUPT.
    Step step(int pages);
    // The source's pages, and how many of them are copied; both known after a step.
    int pageCount() const;
    int pagesCopied() const;

    // Checks the complete copy and gives it the target's name, replacing a file of that
    // name. Throws DbError; the target is then as it was.
    void finish();

    // Absolute path of the target.
    const QString& target() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
