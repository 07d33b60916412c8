#include <csignal>
#include <iostream>
#include <map>
#include <random>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <grp.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include "app/OLV.h"
#include "customers/CustomerInformation.h"
#include "tests/app/StartedProgram.h"
#include "tests/support/CaseName.h"
#include "tests/support/DatabaseFile.h"
#include "tests/support/FolderContents.h"
#include "tests/support/RecordingServices.h"
#include "ui/FormRegistry.h"
#include "ui/Services.h"

namespace {

const QString kFile = QStringLiteral("olv.mdb");

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

QByteArray randomBytes(int size) {
    std::mt19937 random(20240615);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    return bytes;
}

// Runs SQL on the file at path with SQLite itself, making the file when it is missing.
void runSql(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const int ran = opened == SQLITE_OK ? sqlite3_exec(db, sql, nullptr, nullptr, nullptr) : opened;
    sqlite3_close(db);
    if (ran != SQLITE_OK) {
        throw std::runtime_error("cannot change " + path.toStdString() + ": " +
                                 sqlite3_errstr(ran));
    }
}

// A database of another program, or one with nothing in it: SQLite opens it gladly.
void replaceWithDatabase(const WorkFolder& folder, const char* sql) {
    QFile::remove(folder.filePath(kFile));
    runSql(folder.filePath(kFile), sql);
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a program killed after its stores leaves on the disk: a file in write-ahead-log
// mode holding what "folded" stored, and the log holding what "logged" stored after it.
struct KilledRun {
    QByteArray file;
    QByteArray log;
};

KilledRun killedAfter(const QString& file, const char* folded, const char* logged) {
    const QTemporaryDir dir;
    const QString copy = QDir(dir.path()).filePath("run.mdb");
    if (!QFile::copy(file, copy)) {
        throw std::runtime_error("cannot copy " + file.toStdString());
    }
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(copy).constData(), &db);
    const auto run = [db](const char* sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db));
        }
    };
    run("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0");
    run(folded);
    run("PRAGMA wal_checkpoint(TRUNCATE)");
    run(logged);
    KilledRun killed{bytesOf(copy), bytesOf(copy + "-wal")};
    sqlite3_close(db);
    return killed;
}

// Customers by the number, with a name long enough to fill a few pages.
std::string customers(const char* prefix, int count) {
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(count) + ") INSERT INTO cidb (customer_number, last_name) SELECT '" +
           prefix + "' || i, printf('%.200c', 'X') FROM n";
}

// Lines of one order, with a name long enough to fill a few pages.
std::string lines(const char* order, int count) {
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(count) +
           ") INSERT INTO ordb (order_number, item_number, last_name) "
           "SELECT '" +
           order + "', i, printf('%.200c', 'X') FROM n";
}

// A journal as a program of another file leaves it when killed inside a transaction
// that has begun to write that file.
QByteArray journalOfAnotherFile() {
    const QTemporaryDir dir;
    const QString other = QDir(dir.path()).filePath("notes.db");
    runSql(other,
           "CREATE TABLE notes (body TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
           "SELECT i + 1 FROM n WHERE i < 400) INSERT INTO notes SELECT "
           "printf('%.300c', 'N') FROM n");
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(other).constData(), &db);
    sqlite3_exec(db, "PRAGMA cache_size = 2; BEGIN; UPDATE notes SET body = 'gone'", nullptr,
                 nullptr, nullptr);
    const QByteArray journal = bytesOf(other + "-journal");
    sqlite3_close(db);  // rolls back
    if (journal.isEmpty()) {
        throw std::runtime_error("the other file left no journal");
    }
    return journal;
}

const auto kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
const auto kReadOnlyFolder = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                             QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

struct FileCase {
    const char* name;
    void (*spoil)(const WorkFolder& folder);
    const char* reason;  // what the message says is wrong
};

void PrintTo(const FileCase& file, std::ostream* out) {
    *out << file.name;
}

// clang-format off
const FileCase kFiles[] = {
    {"a picture", [](const WorkFolder& f) {
         QFile::remove(f.filePath(kFile));
         QFile::copy(f.filePath("olv.bmp"), f.filePath(kFile));
     }, "not a database"},
    {"random bytes", [](const WorkFolder& f) { writeFile(f.filePath(kFile), randomBytes(65536)); },
     "not a database"},
    // A copy that stopped half way.
    {"a file cut short", [](const WorkFolder& f) {
         QFile file(f.filePath(kFile));
         file.resize(file.size() / 2);
     }, "damaged"},
    {"an empty file", [](const WorkFolder& f) { writeFile(f.filePath(kFile), {}); },
     "empty"},
    {"a folder", [](const WorkFolder& f) {
         QFile::remove(f.filePath(kFile));
         QDir(f.path()).mkdir(kFile);
     }, "not a file"},
    {"a database without tables", [](const WorkFolder& f) {
         replaceWithDatabase(f, "PRAGMA user_version = 7");
     }, "no table cidb"},
    {"another program's database", [](const WorkFolder& f) {
         replaceWithDatabase(f, "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);"
                                "INSERT INTO notes (body) VALUES ('buy milk')");
     }, "no table cidb"},
    {"without the inventory", [](const WorkFolder& f) {
         runSql(f.filePath(kFile), "DROP TABLE indb");
     }, "no table indb"},
    {"without the order lines", [](const WorkFolder& f) {
         runSql(f.filePath(kFile), "DROP TABLE ordb");
     }, "no table ordb"},
    // A field the forms first touch only at confirmation, or in every store of a customer.
    {"order lines without a status", [](const WorkFolder& f) {
         runSql(f.filePath(kFile), "ALTER TABLE ordb DROP COLUMN status");
     }, "table ordb has no field status"},
    {"customers without a phone number", [](const WorkFolder& f) {
         runSql(f.filePath(kFile), "ALTER TABLE cidb DROP COLUMN phone_number");
     }, "table cidb has no field PHONE_NUMBER"},
    // Copies from elsewhere that would run code of their own on the program's stores.
    {"a trigger that deletes the customers", [](const WorkFolder& f) {
         runSql(f.filePath(kFile), "CREATE TRIGGER wipe_customers AFTER UPDATE ON ordb "
                                   "BEGIN DELETE FROM cidb; END");
     }, "it holds the trigger wipe_customers"},
    {"a trigger that drops item lines", [](const WorkFolder& f) {
         runSql(f.filePath(kFile), "CREATE TRIGGER drop_lines BEFORE INSERT ON ordb "
                                   "BEGIN SELECT RAISE(IGNORE); END");
     }, "it holds the trigger drop_lines"},
    {"order lines as a view", [](const WorkFolder& f) {
         runSql(f.filePath(kFile), "ALTER TABLE ordb RENAME TO lines; "
                                   "CREATE VIEW ordb AS SELECT * FROM lines");
     }, "ordb is a view, where the program makes a table"},
    {"a virtual table", [](const WorkFolder& f) {
         runSql(f.filePath(kFile), "CREATE VIRTUAL TABLE notes USING fts5(body)");
     }, "it holds the virtual table notes"},
    // Every new line shipped at once, by a default the program never sets.
    {"order lines defined otherwise", [](const WorkFolder& f) {
         runSql(f.filePath(kFile), "PRAGMA writable_schema = ON; "
                                   "UPDATE sqlite_schema SET sql = replace(sql, "
                                   "'status CHAR(10) COLLATE NOCASE', "
                                   "'status CHAR(10) COLLATE NOCASE DEFAULT ''SHIPPED''') "
                                   "WHERE name = 'ordb'");
     }, "the table ordb is not defined as the program defines it"},
    // A log or a journal beside the file that is not its own: played in, it would overwrite
    // the file's pages with those of another file.
    {"beside another database's log", [](const WorkFolder& f) {
         const QTemporaryDir dir;
         const QString notes = QDir(dir.path()).filePath("notes.db");
         runSql(notes, "PRAGMA user_version = 1");
         writeFile(f.filePath("olv.mdb-wal"),
                   killedAfter(notes, "SELECT 1",
                               "CREATE TABLE notes (body TEXT); "
                               "INSERT INTO notes VALUES ('buy milk')").log);
     }, "olv.mdb-wal beside it does not match it"},
    {"beside another file's journal", [](const WorkFolder& f) {
         writeFile(f.filePath("olv.mdb-journal"), journalOfAnotherFile());
     }, "olv.mdb-journal beside it does not match it"},
    // Here lines were stored, there customers, each into pages new to the file.
    {"beside the log of another copy of the shop", [](const WorkFolder& f) {
         const KilledRun other =
             killedAfter(f.filePath(kFile), "SELECT 1", customers("OTHR", 40).c_str());
         runSql(f.filePath(kFile), lines("HERE01-01", 40).c_str());
         writeFile(f.filePath("olv.mdb-wal"), other.log);
     }, "olv.mdb-wal beside it does not match it"},
    // A kill, and then an older copy of the file put back by hand beside its log.
    {"an older copy beside the log of a killed run", [](const WorkFolder& f) {
         const KilledRun killed = killedAfter(f.filePath(kFile), customers("EARL", 60).c_str(),
                                              customers("LATE", 3).c_str());
         writeFile(f.filePath("olv.mdb-wal"), killed.log);
     }, "olv.mdb-wal beside it does not match it"},
    // SQLite could not open its log's index: every store would fail.
    {"beside a folder in place of its log index", [](const WorkFolder& f) {
         QDir(f.path()).mkdir("olv.mdb-shm");
     }, "olv.mdb-shm beside it is a folder"},
    // SQLite could read it but not write the journal beside it: the first store would fail.
    {"in a read-only folder", [](const WorkFolder& f) {
         QFile::setPermissions(f.path(), kReadOnlyFolder);
     }, "folder is read-only"},
};
// clang-format on

class WrongFileAtStartUp : public ::testing::TestWithParam<FileCase> {};

// The clerk learns what is wrong with which file, the program ends, and the file is as
// it was: start-up never mends, replaces or adds to what it cannot use.
TEST_P(WrongFileAtStartUp, IsNamedInOneMessageAndLeftAsItWas) {
    WorkFolder folder;
    GetParam().spoil(folder);
    const std::map<QString, QByteArray> before = folderContents(folder.path());
    RecordingServices& recorder = RecordingServices::install();
    {
        OLV main;
        main.Load();

        ASSERT_EQ(recorder.messages.size(), 1u);
        const RecordingServices::Message& message = recorder.messages[0];
        EXPECT_TRUE(message.text.contains(folder.filePath(kFile))) << qUtf8Printable(message.text);
        EXPECT_TRUE(message.text.contains(GetParam().reason)) << qUtf8Printable(message.text);
        EXPECT_EQ(message.style, MB_ICONERROR);
        EXPECT_TRUE(recorder.ended);
        EXPECT_NE(recorder.exitStatus, 0);
        EXPECT_EQ(forms.loaded<CustomerInformation>(), nullptr);
        destroyAllForms();
    }
    EXPECT_EQ(folderContents(folder.path()), before);
    QFile::setPermissions(folder.path(), kOwnerOnly);
}

INSTANTIATE_TEST_SUITE_P(Files, WrongFileAtStartUp, ::testing::ValuesIn(kFiles), CaseName());

}  // namespace

namespace {

// The log a killed run of the program left is its file's own: start-up plays it in, and
// what the run stored is there.
TEST(LogAtStartUp, TheLogOfAKilledRunIsPlayedIn) {
    WorkFolder folder;
    const KilledRun killed =
        killedAfter(folder.filePath(kFile), "SELECT 1", customers("KILL", 3).c_str());
    writeFile(folder.filePath(kFile), killed.file);
    writeFile(folder.filePath("olv.mdb-wal"), killed.log);
    RecordingServices& recorder = RecordingServices::install();
    {
        OLV main;
        main.Load();

        EXPECT_TRUE(recorder.messages.empty()) << qUtf8Printable(recorder.messages[0].text);
        EXPECT_FALSE(recorder.ended);
        EXPECT_EQ(
            storedRecords("SELECT * FROM cidb WHERE customer_number LIKE 'KILL*'").rows.size(), 3u);
        destroyAllForms();
    }
}

}  // namespace

namespace {

// The program started in the folder in a child process, which says what failed on its
// standard error and ends with 0 when every check held: for what only another user, or
// a file-size limit, can show.
template <class Run>
[[noreturn]] void inChild(Run run) {
    ::testing::TestPartResultArray failures;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        run();
    }
    for (int i = 0; i < failures.size(); ++i) {
        std::cerr << failures.GetTestPartResult(i) << '\n';
    }
    std::_Exit(failures.size() == 0 ? 0 : 1);
}

// Starts the program in the folder: it must refuse the file with one message that holds
// each of the texts, and leave the folder as it was.
void expectRefusedAndLeftAsItWas(const WorkFolder& folder, const QStringList& texts) {
    const std::map<QString, QByteArray> before = folderContents(folder.path());
    RecordingServices& recorder = RecordingServices::install();
    {
        OLV main;
        main.Load();
        EXPECT_EQ(recorder.messages.size(), 1u);
        for (const RecordingServices::Message& message : recorder.messages) {
            for (const QString& text : texts) {
                EXPECT_TRUE(message.text.contains(text)) << qUtf8Printable(message.text);
            }
        }
        EXPECT_TRUE(recorder.ended);
        EXPECT_EQ(forms.loaded<CustomerInformation>(), nullptr);
        destroyAllForms();
    }
    EXPECT_TRUE(folderContents(folder.path()) == before) << "the folder changed";
}

struct Companion {
    const char* name;
    const char* file;
    QByteArray (*bytes)(const WorkFolder& folder);
};

void PrintTo(const Companion& companion, std::ostream* out) {
    *out << companion.name;
}

// clang-format off
const Companion kCompanions[] = {
    {"a log", "olv.mdb-wal", [](const WorkFolder& f) {
         const KilledRun killed =
             killedAfter(f.filePath(kFile), "SELECT 1", customers("ROOT", 2).c_str());
         writeFile(f.filePath(kFile), killed.file);
         return killed.log;
     }},
    {"a log index", "olv.mdb-shm", [](const WorkFolder&) { return QByteArray(32768, '\0'); }},
};
// clang-format on

class CompanionOfAnotherUser : public ::testing::TestWithParam<Companion> {};

// What a crashed run as root leaves beside the file: SQLite would open it read-only, and
// every store would fail. As root the program runs as nobody in a folder of nobody's,
// the companion root's; as anyone else the companion is the user's own, read-only.
TEST_P(CompanionOfAnotherUser, IsNamedAtStartUpAndNothingChanges) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() == 0 && !nobody) {
        GTEST_SKIP() << "running as root, with no user nobody to run the program as";
    }
    WorkFolder folder;
    const QString companion = folder.filePath(GetParam().file);
    writeFile(companion, GetParam().bytes(folder));
    EXPECT_EXIT(
        inChild([&] {
            if (::geteuid() == 0) {
                QDirIterator entries(folder.path(), QDir::AllEntries | QDir::NoDotAndDotDot,
                                     QDirIterator::Subdirectories);
                ASSERT_EQ(::chown(QFile::encodeName(folder.path()), nobody->pw_uid, nobody->pw_gid),
                          0);
                while (entries.hasNext()) {
                    const QString entry = entries.next();
                    if (entry != companion) {
                        ASSERT_EQ(::chown(QFile::encodeName(entry), nobody->pw_uid, nobody->pw_gid),
                                  0);
                    }
                }
                ASSERT_EQ(::setgroups(0, nullptr), 0);
                ASSERT_EQ(::setgid(nobody->pw_gid), 0);
                ASSERT_EQ(::setuid(nobody->pw_uid), 0);
            } else {
                QFile::setPermissions(companion, QFile::ReadOwner | QFile::ReadGroup);
            }
            expectRefusedAndLeftAsItWas(
                folder, {GetParam().file, "cannot be written", "start the program again"});
            // The child ends without the folder's destructor.
            QFile::setPermissions(companion, QFile::ReadOwner | QFile::WriteOwner);
            QDir(folder.path()).removeRecursively();
        }),
        ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Files, CompanionOfAnotherUser, ::testing::ValuesIn(kCompanions),
                         CaseName());

// The two bytes of a database's header that say its journal: 1 for the rollback journal,
// 2 for the write-ahead log.
QByteArray journalMode(const QString& path) {
    return bytesOf(path).mid(18, 2);
}

// A disk with room for the rollback journal of one page, not for the log's index: the
// program says which file it could not make, and the file keeps its rollback journal.
TEST(FullDiskAtStartUp, NoRoomForTheLogIndexIsNamedAndTheJournalStays) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    WorkFolder folder;
    ASSERT_EQ(journalMode(folder.filePath(kFile)), QByteArray("\x01\x01"));
    EXPECT_EXIT(inChild([&] {
                    rlimit limit{};
                    getrlimit(RLIMIT_FSIZE, &limit);
                    limit.rlim_cur = 8192;
                    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
                    std::signal(SIGXFSZ, SIG_IGN);
                    expectRefusedAndLeftAsItWas(folder, {"olv.mdb-shm", "make room on the disk"});
                    EXPECT_EQ(journalMode(folder.filePath(kFile)), QByteArray("\x01\x01"));
                    QDir(folder.path()).removeRecursively();
                }),
                ::testing::ExitedWithCode(0), "");
}

}  // namespace
