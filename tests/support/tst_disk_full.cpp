/*
 * Checks the simulated full disk against real SQLite files. A connection takes the file layer that
 * is the default when it opens, so the order in which a test makes its DiskFull and its
 * ScratchFile decides whether the file is affected. The tests fill the disk, run statements, free
 * it again and compare SQLite's result codes with what the file then holds.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include "tests/support/DiskFull.h"

namespace {

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, Closer>;

// A fresh file with one table, opened through whatever file layer is the default.
class ScratchFile {
public:
    ScratchFile() {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(QDir(dir.path()).filePath("t.db").toUtf8().constData(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // SQLite usually hands out a connection even when opening fails, and that one has to be
        // closed too.
        db.reset(raw);
        exec("CREATE TABLE t (x TEXT)");
    }
    int exec(const char* sql) { return sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr); }
    int rows() {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db.get(), "SELECT count(*) FROM t", -1, &stmt, nullptr);
        sqlite3_step(stmt);
        const int count = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        return count;
    }
    // Returns the first row of the check, which is "ok" when SQLite finds nothing wrong.
    std::string integrity() {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db.get(), "PRAGMA integrity_check", -1, &stmt, nullptr);
        sqlite3_step(stmt);
        const std::string result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return result;
    }

    // Declared before db, so the connection closes before the folder is removed.
    QTemporaryDir dir;
    Connection db;
};

TEST(DiskFull, RefusesWritesWhileFullAndLetsThemThroughAgainWhenFreed) {
    // Made before the file, so that the file opens through it, and destroyed after the file has
    // closed.
    DiskFull disk;
    ScratchFile file;
    disk.fill();
    EXPECT_TRUE(disk.isFull());
    EXPECT_EQ(file.exec("INSERT INTO t VALUES ('a')"), SQLITE_FULL);
    EXPECT_GT(disk.refusedWrites(), 0);
    disk.free();
    // The refused insert must leave no row behind; the same statement then succeeds once there is
    // room.
    EXPECT_EQ(file.rows(), 0);
    EXPECT_EQ(file.exec("INSERT INTO t VALUES ('a')"), SQLITE_OK);
    EXPECT_EQ(file.rows(), 1);
}

// With a budget of writes, a first statement can get through and a second fail part way;
// whatever the budget, the file holds exactly the statements that reported success.
TEST(DiskFull, FillAfterAFewWritesFailsAStoreOfSeveralStatementsPartWay) {
    bool firstOnly = false;
    for (int budget = 0; budget < 40; ++budget) {
        DiskFull disk;
        ScratchFile file;
        // Set only after the table exists, so that CREATE TABLE uses up none of the budget.
        disk.fillAfter(budget);
        const bool first = file.exec("INSERT INTO t VALUES ('a')") == SQLITE_OK;
        const bool second = file.exec("INSERT INTO t VALUES ('b')") == SQLITE_OK;
        // Freed before the checks, so that they do not run against a full disk themselves.
        disk.free();
        // When the first insert succeeds and the second fails, exactly 1 row is expected.
        EXPECT_EQ(file.rows(), int(first) + int(second)) << "budget " << budget;
        EXPECT_EQ(file.integrity(), "ok") << "budget " << budget;
        if (budget == 0) {
            EXPECT_FALSE(first);
        }
        firstOnly = firstOnly || (first && !second);
    }
    // Keeps the loop from passing without having met the part-way failure it is there for.
    EXPECT_TRUE(firstOnly) << "no budget let the first statement through and not the second";
}

// The log's index is made when the first connection reads a file in write-ahead-log mode.
TEST(DiskFull, AFullDiskHasNoRoomForANewLogIndexButKeepsTheOneThereIs) {
    DiskFull disk;
    ScratchFile file;
    ASSERT_EQ(file.exec("PRAGMA journal_mode = WAL; INSERT INTO t VALUES ('a')"), SQLITE_OK);
    disk.fill();
    // This connection already has its log index, so reading asks for no new room.
    EXPECT_EQ(file.rows(), 1);
    EXPECT_EQ(disk.refusedWrites(), 0);

    Connection second;
    sqlite3* raw = nullptr;
    const QByteArray path = QDir(file.dir.path()).filePath("t.db").toUtf8();
    sqlite3_open_v2(path.constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    second.reset(raw);
    // The first connection is still open, so the second one shares its index instead of making
    // one.
    EXPECT_EQ(sqlite3_exec(second.get(), "SELECT * FROM t", nullptr, nullptr, nullptr), SQLITE_OK);
    // Folding the log back writes to the database file, so there must be room before the
    // connections close.
    disk.free();
    file.db.reset();
    second.reset();  // the last one folds the log back and removes the index
    // An index left over would let the next read succeed and prove nothing.
    ASSERT_FALSE(QFileInfo::exists(QString::fromUtf8(path) + "-shm"));

    disk.fill();
    sqlite3_open_v2(path.constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    second.reset(raw);
    // The low byte is the primary code: SQLITE_IOERR_SHMSIZE is 10 + 19 * 256 = 4874, and 4874 &
    // 0xff is 10, SQLITE_IOERR.
    EXPECT_EQ(sqlite3_exec(second.get(), "SELECT * FROM t", nullptr, nullptr, nullptr) & 0xff,
              SQLITE_IOERR);
    EXPECT_EQ(sqlite3_extended_errcode(second.get()), SQLITE_IOERR_SHMSIZE);
    EXPECT_GT(disk.refusedWrites(), 0);
}

TEST(DiskFull, FilesOpenedWithoutItAreNotTouched) {
    // Opened before the DiskFull exists, so its writes go through the ordinary file layer.
    ScratchFile before;
    DiskFull disk;
    disk.fill();
    EXPECT_EQ(before.exec("INSERT INTO t VALUES ('a')"), SQLITE_OK);
    EXPECT_EQ(disk.refusedWrites(), 0);
}

}  // namespace
