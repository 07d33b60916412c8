// Opening order files: what is refused and why, one connection per file, and
// a second program kept out while the file is held exclusively.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Recordset.h"
#include "data/Statement.h"
#include "tests/data/OrderFile.h"
#include "tests/support/FileDamage.h"
#include "tools/OrderSchema.h"

#include <sqlite3.h>

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString openError(const QString& path, Database::Access access = Database::Access::Shared) {
    try {
        Database::open(path, access);
    } catch (const DbError& e) {
        return e.message();
    }
    return QStringLiteral("(opened)");
}

// Another program with the engine: it opens the file and holds it until its
// input closes.
class SecondProgram {
public:
    SecondProgram(const QString& path, const char* access) {
        process_.start(QStringLiteral(DB_HOLDER), {path, QString::fromLatin1(access)});
        process_.waitForStarted();
    }
    ~SecondProgram() {
        process_.closeWriteChannel();
        process_.waitForFinished();
    }
    // The first line it writes: "open" or its error.
    QString answer() {
        while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
        }
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
    int exitCode() {
        process_.closeWriteChannel();
        process_.waitForFinished();
        return process_.exitCode();
    }

private:
    QProcess process_;
};

}  // namespace

TEST(Database, RefusedFilesNameTheFileAndTheReasonAndStayAsTheyWere) {
    const struct {
        const char* name;
        std::function<void(const QString& path)> make;
        const char* reason;
    } cases[] = {
        {"missing.mdb", [](const QString&) {}, "does not exist"},
        {"notes.mdb", [](const QString& p) { writeFile(p, "just some text\n"); },
         "is not a database"},
        {"empty.mdb", [](const QString& p) { writeFile(p, ""); }, "empty"},
        {"locked.mdb",
         [](const QString& p) {
             createOrderDatabaseFile(p, false);
             QFile::setPermissions(p, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
         },
         "read-only"},
        {"folder.mdb", [](const QString& p) { QDir().mkdir(p); }, "not a file"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(c.name);
        c.make(path);
        const QStringList before = QDir(dir.path()).entryList(QDir::Files);
        QFile file(path);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        file.close();

        for (const auto access : {Database::Access::Shared, Database::Access::Exclusive}) {
            const QString error = openError(path, access);
            EXPECT_TRUE(error.contains(path)) << error.toStdString();
            EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before) << c.name;
        if (file.open(QIODevice::ReadOnly)) {
            EXPECT_EQ(file.readAll(), bytes) << c.name;
        }
    }
}

TEST(Database, ReadOnlyFolderIsRefused) {
    OrderFile file;
    QFile::setPermissions(file.folder(), QFile::ReadOwner | QFile::ExeOwner);
    const QString error = openError(file.path());
    QFile::setPermissions(file.folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(error.contains("folder is read-only")) << error.toStdString();
}

TEST(Database, OneConnectionPerFile) {
    OrderFile file;
    const auto first = file.open(Database::Access::Shared);
    const auto again = Database::open(file.folder() + "/./olv.mdb", Database::Access::Exclusive);
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->path(), QFileInfo(file.path()).canonicalFilePath());
    SecondProgram second(file.path(), "shared");
    EXPECT_TRUE(second.answer().contains("in use"));  // held exclusively from the second open

    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(file.folder()));
    const auto relative = Database::open("olv.mdb");
    QDir::setCurrent(before);
    EXPECT_EQ(relative, first);
}

TEST(Database, HeldFileIsInUseForASecondProgram) {
    OrderFile file;
    {
        const auto held = file.open(Database::Access::Exclusive);
        const QByteArray bytes = file.bytes();
        for (const char* access : {"shared", "exclusive"}) {
            SecondProgram second(file.path(), access);
            const QString answer = second.answer();
            EXPECT_TRUE(answer.contains("in use")) << answer.toStdString();
            EXPECT_TRUE(answer.contains(file.path())) << answer.toStdString();
            EXPECT_EQ(second.exitCode(), 3);
        }
        EXPECT_EQ(file.bytes(), bytes) << "a refused program wrote to the file";
    }
    SecondProgram after(file.path(), "shared");
    EXPECT_EQ(after.answer(), "open");  // let go with the last holder
}

TEST(Database, FileHeldByASecondProgramIsInUseAtOnce) {
    OrderFile file;
    {
        SecondProgram second(file.path(), "exclusive");
        ASSERT_EQ(second.answer(), "open");
        for (const auto access : {Database::Access::Shared, Database::Access::Exclusive}) {
            QElapsedTimer clock;
            clock.start();
            const QString error = openError(file.path(), access);
            EXPECT_LT(clock.elapsed(), 2000);  // no waiting for the lock
            EXPECT_TRUE(error.contains("in use")) << error.toStdString();
        }
    }
    const auto db = file.open();
    EXPECT_EQ(db->OpenRecordset("cidb")->RecordCount(), 4);
}

namespace {

QString pragma(Database& db, const char* name) {
    Statement query(db.handle(), QStringLiteral("PRAGMA %1").arg(QLatin1String(name)));
    return query.step() ? query.column(0).text() : QString();
}

}  // namespace

// Durability must not depend on how SQLite was built; the hold keeps a write-ahead log,
// also for a file another tool left with the rollback journal.
TEST(Database, HeldFileIsFlushedOnEveryCommitAndKeepsAWriteAheadLog) {
    OrderFile file;
    file.open(Database::Access::Shared)->execute("PRAGMA journal_mode = DELETE");
    const auto db = file.open(Database::Access::Exclusive);
    EXPECT_EQ(pragma(*db, "synchronous"), "2");  // FULL
    EXPECT_EQ(pragma(*db, "journal_mode"), "wal");
    EXPECT_EQ(pragma(*db, "locking_mode"), "normal");
    EXPECT_EQ(pragma(*db, "mmap_size"), "0");
    SecondProgram second(file.path(), "shared");
    EXPECT_TRUE(second.answer().contains("in use"));
}

namespace {

// The stock sqlite3 tool, as a shop would run it beside the program.
class Sqlite3Tool {
public:
    explicit Sqlite3Tool(const QString& path) {
        process_.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), path});
        process_.waitForStarted();
    }
    ~Sqlite3Tool() {
        process_.closeWriteChannel();
        process_.waitForFinished();
    }
    // Runs a statement; the first line it printed, or what it said on its error channel.
    QString ask(const QString& sql) {
        process_.write((sql + QStringLiteral(";\n")).toUtf8());
        process_.write(".print done\n");
        QString answer;
        for (QString line; line != QLatin1String("done") && process_.waitForReadyRead(10000);) {
            while (process_.canReadLine() && line != QLatin1String("done")) {
                line = QString::fromUtf8(process_.readLine()).trimmed();
                if (answer.isEmpty() && line != QLatin1String("done")) {
                    answer = line;
                }
            }
        }
        const QString error = QString::fromUtf8(process_.readAllStandardError()).trimmed();
        return error.isEmpty() ? answer : error;
    }

private:
    QProcess process_;
};

// What one run of the sqlite3 tool prints for a query, with its exit code.
std::pair<int, QString> runSqlite3(const QString& path, const QString& sql) {
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"), {path, sql});
    tool.waitForFinished(10000);
    return {
        tool.exitCode(),
        QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError()).trimmed()};
}

}  // namespace

TEST(Database, HeldFileIsReadByOtherProgramsWhileASecondCopyIsRefused) {
    OrderFile file;
    const auto held = file.open(Database::Access::Exclusive);
    held->execute("INSERT INTO cidb (customer_number, last_name) VALUES ('NEWC01', 'NEW')");

    EXPECT_EQ(runSqlite3(file.path(), "SELECT count(*) FROM cidb"), std::pair(0, QString("5")));
    SecondProgram second(file.path(), "exclusive");
    EXPECT_TRUE(second.answer().contains("in use"));
    EXPECT_EQ(second.exitCode(), 3);

    // A reader in the middle of a read neither waits for the clerk nor makes a store fail.
    {
        Sqlite3Tool reader(file.path());
        ASSERT_EQ(reader.ask("BEGIN"), "");
        ASSERT_EQ(reader.ask("SELECT count(*) FROM cidb"), "5");
        EXPECT_NO_THROW({
            held->BeginTrans();
            held->execute("INSERT INTO cidb (customer_number, last_name) VALUES ('NEWC02', 'NEW')");
            held->CommitTrans();
        });
        EXPECT_EQ(reader.ask("SELECT count(*) FROM cidb"), "5") << "its read stays whole";
        EXPECT_EQ(reader.ask("COMMIT"), "");
        EXPECT_EQ(reader.ask("SELECT count(*) FROM cidb"), "6");
    }
    EXPECT_EQ(runSqlite3(file.path(), "SELECT count(*) FROM cidb"), std::pair(0, QString("6")));
}

TEST(Database, LetGoTheFileHoldsEverythingByItself) {
    OrderFile file;
    QTemporaryDir elsewhere;
    const QString alone = elsewhere.filePath("olv.mdb");
    {
        const auto held = file.open(Database::Access::Exclusive);
        held->execute("INSERT INTO cidb (customer_number, last_name) VALUES ('NEWC01', 'NEW')");
    }
    EXPECT_EQ(QDir(file.folder()).entryList(QDir::Files), QStringList{"olv.mdb"});
    ASSERT_TRUE(QFile::copy(file.path(), alone));
    EXPECT_EQ(runSqlite3(alone, "SELECT count(*) FROM cidb"), std::pair(0, QString("5")));
}

// A view or a trigger of a file from elsewhere cannot call the program's own functions:
// the engine reads the schema as untrusted.
TEST(Database, AFileFromElsewhereRunsNoCodeOfTheProgramThroughItsSchema) {
    OrderFile file;
    sqlite3* other = nullptr;
    sqlite3_open(QFile::encodeName(file.path()).constData(), &other);
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE VIEW smiths AS SELECT * FROM cidb WHERE last_name LIKE 'SMITH'; "
                           "CREATE TRIGGER noted AFTER INSERT ON indb "
                           "BEGIN SELECT 1 WHERE new.short_description LIKE 'A*'; END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);

    const auto db = file.open();
    for (const char* use :
         {"SELECT count(*) FROM smiths",
          "INSERT INTO indb (item_number, short_description) VALUES (9, 'AXE')"}) {
        try {
            db->execute(use);
            ADD_FAILURE() << use << ": the schema ran like()";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains("unsafe use of LIKE()")) << e.what();
        }
    }
    EXPECT_EQ(rawColumn(file.path(), "SELECT count(*) FROM indb"), QStringList{"3"});
}

TEST(Database, QuickCheckRefusesADamagedFileAndLeavesItAsItWas) {
    OrderFile whole;
    EXPECT_NO_THROW(whole.open()->quickCheck());

    OrderFile damaged;
    damaged.open()->execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
        "INSERT INTO ordb (order_number, last_name) SELECT 'BULK01-01', printf('NAME %d', i) "
        "FROM n");
    damageTablePages(damaged.path());
    const QByteArray bytes = damaged.bytes();
    try {
        damaged.open()->quickCheck();
        ADD_FAILURE() << "a damaged file passed the check";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(damaged.path())) << e.what();
        EXPECT_TRUE(e.message().contains("damaged")) << e.what();
    }
    EXPECT_EQ(damaged.bytes(), bytes);
}

namespace {

// Overwrites the first page of a table's rows in a file no connection holds: the file
// opens, the other tables read and write, and the quick check finds the fault.
void spoilTable(const QString& path, const char* table) {
    const QStringList root = rawColumn(
        path, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(table));
    const int pageSize = rawColumn(path, "PRAGMA page_size").value(0).toInt();
    ASSERT_EQ(root.size(), 1);
    ASSERT_GT(pageSize, 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek((root[0].toLongLong() - 1) * pageSize));
    file.write(QByteArray(pageSize, '\xff'));
}

}  // namespace

// A file the program held before keeps the write-ahead log, so holding it again writes
// nothing: its check runs on a thread of its own while reads go on, and a write waits
// for the verdict, refused when the file is damaged, made when it is whole.
TEST(Database, AWriteMadeWhileTheCheckRunsWaitsForItsVerdict) {
    using namespace std::chrono_literals;
    for (const bool damaged : {false, true}) {
        OrderFile file;
        file.open(Database::Access::Exclusive);  // leaves it in write-ahead-log mode
        if (damaged) {
            spoilTable(file.path(), "indb");  // the write below touches only cidb
        }
        const QByteArray before = file.bytes();
        QString refusal = QStringLiteral("(stored)");
        {
            const auto db = file.open(Database::Access::Shared);
            std::promise<void> verdictIn;
            std::promise<void> release;
            std::shared_future<void> released = release.get_future().share();
            int calls = 0;
            db->startQuickCheck([&] {
                ++calls;
                verdictIn.set_value();
                released.wait();
            });
            verdictIn.get_future().wait();
            const auto customers = db->OpenRecordset("SELECT * from cidb ORDER BY customer_number");
            EXPECT_EQ(customers->Fields("customer_number").text(), "DOEJ01") << damaged;
            std::atomic<bool> returned{false};
            std::thread releaser([&] {
                std::this_thread::sleep_for(100ms);
                EXPECT_FALSE(returned) << "the write did not wait for the verdict";
                release.set_value();
            });
            try {
                customers->AddNew();
                customers->Collect("customer_number", "NEWC01");
                customers->Update();
            } catch (const DbError& e) {
                refusal = e.message();
                EXPECT_EQ(e.primaryCode(), SQLITE_CORRUPT);
            }
            returned = true;
            releaser.join();
            EXPECT_EQ(calls, 1);
            EXPECT_TRUE(db->quickCheckDone());
        }
        const QStringList stored =
            rawColumn(file.path(), "SELECT count(*) FROM cidb WHERE customer_number = 'NEWC01'");
        if (damaged) {
            EXPECT_TRUE(refusal.contains(file.path())) << refusal.toStdString();
            EXPECT_TRUE(refusal.contains("damaged")) << refusal.toStdString();
            EXPECT_EQ(stored, QStringList{"0"});
            // Closed, so a write would have been folded in from the log.
            EXPECT_EQ(file.bytes(), before) << "the damaged file was written";
        } else {
            EXPECT_EQ(refusal, "(stored)");
            EXPECT_EQ(stored, QStringList{"1"});
        }
    }
}

// Holding a file that has not been held before sets its journal, which writes it: its
// check comes first, at once.
TEST(Database, ACheckThatMustComeBeforeTheJournalIsMadeAtOnce) {
    OrderFile file;
    spoilTable(file.path(), "indb");
    const QByteArray before = file.bytes();
    bool called = false;
    try {
        file.open(Database::Access::Shared)->startQuickCheck([&] { called = true; });
        ADD_FAILURE() << "a damaged file passed the check";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("damaged")) << e.what();
    }
    EXPECT_FALSE(called);
    EXPECT_EQ(file.bytes(), before);
}
