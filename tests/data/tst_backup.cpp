// Copies of the open order file: whole while lines are being written, and nothing left
// behind when the copy cannot be made or is given up.
#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include "data/Backup.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Recordset.h"
#include "data/Statement.h"
#include "tests/data/OrderFile.h"
#include "tests/support/DiskFull.h"

namespace {

// Enough order lines that a copy of one page a step takes many steps.
void addBulkLines(Database& db, int count) {
    // n counts from 1 to count, so 3000 gives 100 order numbers, BULK01-00 to BULK01-99, with 30
    // lines each. Quantities run from 1 to 7. arg() fills only %1, the lowest marker, so %02d
    // reaches SQLite's printf untouched.
    db.execute(QStringLiteral(
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                   "INSERT INTO ordb (order_number, customer_number, last_name, item_number, "
                   "short_description, quantity, status) "
                   "SELECT printf('BULK01-%02d', i % 100), 'BULK01', 'BULKLEY', i % 34, "
                   "'A LONG ENOUGH ITEM NAME TO FILL PAGES', i % 7 + 1, 'PENDING' FROM n")
                   .arg(count));
}

// Stores one line through a recordset, the way the engine edits, and not by plain SQL. The values
// are gathered between AddNew and Update. Customer SMIJ01 and item 7 are among the rows OrderFile
// puts in.
void addLine(Database& db, const QString& order) {
    const auto lines = db.OpenRecordset(QStringLiteral("ordb"));
    lines->AddNew();
    lines->Collect(QStringLiteral("order_number"), order);
    lines->Collect(QStringLiteral("customer_number"), QStringLiteral("SMIJ01"));
    lines->Collect(QStringLiteral("item_number"), 7);
    lines->Collect(QStringLiteral("quantity"), 4);
    lines->Update();
}

// Every row of the three tables with each value's kind, so a lost or changed value shows.
QStringList contents(sqlite3* db) {
    QStringList rows;
    for (const char* table : {"cidb", "indb", "ordb"}) {
        // Sorting by rowid gives two files with the same rows the same list, so the lists can be
        // compared directly.
        Statement all(db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
        while (all.step()) {
            QStringList row{QString::fromLatin1(table)};
            for (int i = 0; i < all.columnCount(); ++i) {
                const Value v = all.column(i);
                // The type number goes in front of the text, so a 7 stored as a number and a '7'
                // stored as text give different entries.
                row << QStringLiteral("%1:%2").arg(static_cast<int>(v.type())).arg(v.text());
            }
            rows << row.join(QLatin1Char('|'));
        }
    }
    return rows;
}

QStringList filesIn(const QString& folder) {
    // Hidden and system files are listed too, so a leftover with a dot name would show. Subfolders
    // are not listed.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Copies everything, one page a step, running between(step number) after each step.
void copyAll(Backup& backup, const std::function<void(int)>& between = {}) {
    // The first call of between gets 1. The step that returns Done ends the loop without a call,
    // so whatever between writes is always followed by at least one more step.
    int steps = 0;
    while (backup.step(1) != Backup::Step::Done) {
        if (between) {
            between(++steps);
        }
        ASSERT_LT(steps, 100000) << "the copy never finished";
    }
}

}  // namespace

TEST(Backup, CopyTakenWhileLinesAreStoredIsAWholeFileWithEveryStoredLine) {
    OrderFile file;
    const auto db = file.open(Database::Access::Exclusive);
    addBulkLines(*db, 3000);
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("copy.mdb"));

    Backup backup(*db, target);
    int stored = 0;
    // Writes through the same connection the backup reads from, after steps 20, 40, 60 and so on,
    // naming the lines DURING-1, DURING-2, DURING-3. The check for more than 3 stored lines
    // therefore needs at least 80 steps before the last one, which is why the 3000 bulk lines are
    // added first.
    copyAll(backup, [&](int step) {
        if (step % 20 == 0) {
            addLine(*db, QStringLiteral("DURING-%1").arg(++stored));
        }
    });
    EXPECT_GT(stored, 3) << "the copy took too few steps to be written to meanwhile";
    // All pages are copied by now, yet the target name must appear only with finish().
    EXPECT_FALSE(QFileInfo::exists(target)) << "the name is taken before the copy is whole";
    backup.finish();

    // Read after the copy is finished, so the list includes the lines added between steps.
    const QStringList original = contents(db->handle());
    const auto copy = Database::open(target);
    EXPECT_EQ(contents(copy->handle()), original);
    // The pattern uses the engine's * wildcard. The count must equal the number of lines added
    // during the copy, which also rules out a line that is missing from both lists.
    EXPECT_EQ(copy->OpenRecordset(QStringLiteral("SELECT * FROM ordb WHERE order_number "
                                                 "LIKE 'DURING-*'"))
                  ->RecordCount(),
              stored);
    EXPECT_EQ(filesIn(elsewhere.path()), QStringList{QStringLiteral("copy.mdb")});
}

TEST(Backup, WaitsOutAWriteInProgressAndCopiesOnlyWhatItStored) {
    // Each ending gets a fresh order file and target folder, so the first run's line cannot be
    // counted in the second.
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "committed" : "rolled back");
        OrderFile file;
        const auto db = file.open(Database::Access::Exclusive);
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("copy.mdb"));

        Backup backup(*db, target);
        db->BeginTrans();
        addLine(*db, QStringLiteral("HALFWAY-01"));
        // The open transaction holds a line that may still be undone, so the step must report
        // Waiting and not copy it. The same Backup object then carries on once the transaction has
        // ended.
        EXPECT_EQ(backup.step(-1), Backup::Step::Waiting);
        commit ? db->CommitTrans() : db->Rollback();
        ASSERT_EQ(backup.step(-1), Backup::Step::Done);
        backup.finish();

        const auto copy = Database::open(target);
        EXPECT_EQ(contents(copy->handle()), contents(db->handle()));
        // Comparing contents alone would pass if both files were wrong in the same way, so the
        // line itself is counted: 1 after the commit, 0 after the rollback.
        EXPECT_EQ(copy->OpenRecordset(QStringLiteral("SELECT * FROM ordb WHERE order_number = "
                                                     "'HALFWAY-01'"))
                      ->RecordCount(),
                  commit ? 1 : 0);
    }
}

TEST(Backup, RefusedTargetsNameTheReasonAndLeaveTheFolderAsItWas) {
    OrderFile file;
    const auto db = file.open(Database::Access::Exclusive);
    const struct {
        const char* name;
        // Does two jobs: it puts the folder into the state the case needs and returns the path to
        // copy to.
        std::function<QString(const QString& folder)> target;  // made ready in the folder
        const char* reason;
    } cases[] = {
        {"read-only folder",
         [](const QString& folder) {
             // Without write permission no file can be created in the folder, but read and execute
             // still let filesIn list it.
             QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
             return folder + "/copy.mdb";
         },
         "its folder is read-only"},
        {"missing folder", [](const QString& folder) { return folder + "/gone/copy.mdb"; },
         "its folder does not exist"},
        {"a folder",
         [](const QString& folder) {
             // filesIn leaves this folder out, so the list for this case is empty both before and
             // after.
             QDir(folder).mkdir("copy.mdb");
             return folder + "/copy.mdb";
         },
         "it is a folder"},
        {"read-only file",
         [](const QString& folder) {
             QFile old(folder + "/copy.mdb");
             old.open(QIODevice::WriteOnly);
             old.write("an older copy");
             old.close();
             old.setPermissions(QFile::ReadOwner);
             return old.fileName();
         },
         "the file is read-only"},
        {"the file itself", [&](const QString&) { return file.path(); },
         "it is the database being copied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // Must run before the listing below, since it may create files there, such as the older
        // read-only copy.
        const QString target = c.target(dir.path());
        const QStringList before = filesIn(dir.path());
        try {
            // The refusal has to come from the constructor, before any step. Reaching the next
            // line means that nothing was thrown.
            Backup backup(*db, target);
            ADD_FAILURE() << "the copy was started";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(target)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.reason)) << e.message().toStdString();
        }
        // Gives back the write permission the read-only case took away, so that QTemporaryDir can
        // delete the folder and its files.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(filesIn(dir.path()), before);
    }
    // The case that targets the database itself never touches dir, so the folder of the source is
    // checked here for leftovers.
    EXPECT_EQ(filesIn(file.folder()), QStringList{QStringLiteral("olv.mdb")});
}

// A full disk part way: the write fails, the older copy stays.
TEST(Backup, FailedOrAbandonedCopyKeepsTheOlderFileOfThatName) {
    OrderFile file;
    const auto db = file.open(Database::Access::Exclusive);
    addBulkLines(*db, 3000);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("copy.mdb"));
    // Stands for an earlier copy under the target name. Both attempts below must leave its bytes
    // alone.
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older copy");
    old.close();

    {
        // The block ends with pages still to copy and without finish(), so the destructor has to
        // remove what was written so far. The page counts show that the copy had really begun and
        // was not complete.
        Backup abandoned(*db, target);
        EXPECT_EQ(abandoned.step(2), Backup::Step::Copying);
        EXPECT_EQ(abandoned.pagesCopied(), 2);
        EXPECT_GT(abandoned.pageCount(), 2);
    }
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("copy.mdb")});

    QString error;
    {
        // Declared before the backup, so it is destroyed after it: the backup cleans up while the
        // disk is still full.
        DiskFull disk;
        Backup full(*db, target);
        // Set only once the Backup exists, so the constructor runs before the disk begins to fill
        // and the failure falls in the copying.
        disk.fillAfter(3);
        try {
            // The failure may surface in either call, so both are inside the try. If neither
            // throws, error stays empty and the checks on its text fail.
            full.step(-1);
            full.finish();
        } catch (const DbError& e) {
            error = e.message();
        }
        // Shows that a write was really refused, so the error does not come from some other cause.
        EXPECT_GT(disk.refusedWrites(), 0);
    }
    EXPECT_TRUE(error.contains(target)) << error.toStdString();
    EXPECT_TRUE(error.contains("full")) << error.toStdString();
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("copy.mdb")});
    // Opens the file by name again, so this reads whatever now stands at the target.
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "an older copy");
}
