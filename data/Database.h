#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "data/Recordset.h"
#include "data/WriteLog.h"

struct sqlite3;

// An open order database file. It opens existing files only and never creates
// one. Within one process every opener of a path shares one connection, so the
// main window's data controls and every form's SearchData see one database.
class Database : public std::enable_shared_from_this<Database> {
public:
    enum class Access { Shared, Exclusive };
    // What a caller requires the file to hold, checked on a connection to it before
    // anything is written: throws DbError naming the file it is given.
    using ContentCheck = std::function<void(sqlite3* db, const QString& path)>;

    // The connection this process already holds for the file at path, or a new one.
    // Throws DbError naming the file and the reason: missing, not a file, empty or
    // not a database, read-only (a file nobody may write, or its folder, or a log, index
    // or journal beside it, named with what to do), held by another running copy ("in
    // use", at once, never waiting for the lock), or failing the check. A log or journal
    // left beside the file is played into it only once playing it into a copy gave a
    // whole file that passes the check (data/LogPlayback.h); a file refused is left as it
    // was.
    // Exclusive access keeps every other copy of the program out until the last holder
    // lets go, while other programs may still read the file (write-ahead log; on a
    // network file system the rollback journal, and then no one else gets in); asking
    // for it on a connection already held shared takes it then.
    static std::shared_ptr<Database> open(const QString& path, Access access = Access::Shared,
                                          const ContentCheck& check = {});

    // Makes a new database file at path holding the tables of schemaSql, for the
    // tools and tests that deliver files; the program itself never makes one.
    // Throws DbError naming the file; a file already there is refused untouched.
    static void createFile(const QString& path, const QString& schemaSql);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Absolute path of the file.
    const QString& path() const;
    sqlite3* handle() const;

    // Reads every page of the file to see that it is whole (SQLite's quick check);
    // throws DbError naming the file and what is wrong when it is damaged.
    void quickCheck();
    // The same check without waiting for it, where that is safe: on a thread and a
    // connection of its own, while this connection goes on reading. Until the verdict is
    // in, every write waits for it; once the file is found damaged, every write throws
    // what quickCheck() throws, so that nothing is ever written into a damaged file.
    // Where holding the file would still set its journal (which writes it), or SQLite is
    // not built for threads, the check is made at once, as quickCheck() makes it.
    // whenDone runs on the checking thread when its verdict is in (not at all for a check
    // made at once).
    void startQuickCheck(const std::function<void()>& whenDone);
    // Whether the verdict of the check is in; true when none was started.
    bool quickCheckDone() const;
    // Waits for the verdict; throws as quickCheck() does when the file is damaged.
    void awaitQuickCheck();

    // Runs SQL that returns no rows (tests, tools). Throws DbError.
    void execute(const QString& sql);

    // Runs work through a small page cache, for a read of many pages each wanted once,
    // so that they do not take the place and the memory of pages the forms use.
    void throughSmallCache(const std::function<void()>& work);

    // A dynaset over a table name or a SELECT text, its first record current.
    std::shared_ptr<Recordset> OpenRecordset(
        const QString& source, Recordset::Access access = Recordset::Access::ReadWrite);

    // DAO's transactions; Transaction (data/Transaction.h) is the scoped form.
    // BeginTrans takes the write lock at once (BEGIN IMMEDIATE); an inner one is a
    // savepoint of the outer. After Rollback no recordset of this database shows a
    // value that was rolled back. Throws DbError.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    bool inTransaction() const;
    // Counts rollbacks, also those SQLite made by itself after a failed write or
    // commit; a cache that saw another count holds values that may be gone.
    std::int64_t rollbacks() const;
    // Called after a write failed: when SQLite abandoned the open transaction on
    // its own, counts it as rolled back and refuses writes until it is ended.
    void noteWriteFailure();
    // Throws while the open transaction was abandoned by SQLite, so that no later
    // write of it lands outside it, and once the quick check found the file damaged;
    // waits for the verdict of a check still running.
    void requireWritable() const;

    // The rows the recordsets of this database wrote, and the connection's count of
    // changed rows, by which their readers tell what they saved is still true.
    WriteLog& writes();
    std::int64_t changes() const;

private:
    struct Impl;
    explicit Database(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};
