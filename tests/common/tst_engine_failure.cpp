// What a failure box tells the clerk for each way the engine refuses: the words follow the
// fault SQLite reported, through whichever layer of the engine passed it on.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QFile>

#include <sqlite3.h>

#include "common/EngineFailure.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Recordset.h"
#include "tests/support/DiskFull.h"
#include "tests/support/FileDamage.h"
#include "tests/support/Printing.h"
#include "tests/support/WorkFolder.h"

namespace {

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

// The sample file opened as the program opens it, with a full disk at hand.
struct OpenFile {
    // Members are built in this order and destroyed in reverse: the folder stands before olv.mdb
    // is opened by its bare name, and the other program's connection closes, dropping its lock,
    // before the recordsets and the database go.
    DiskFull disk;
    WorkFolder folder;
    std::shared_ptr<Database> db = Database::open(QStringLiteral("olv.mdb"));
    std::shared_ptr<Recordset> customers = db->OpenRecordset(QStringLiteral("cidb"));
    std::shared_ptr<Recordset> lines = db->OpenRecordset(QStringLiteral("ordb"));
    std::unique_ptr<sqlite3, Closer> otherProgram;

    void addCustomer(const char* number) {
        customers->AddNew();
        customers->Collect(QStringLiteral("customer_number"), QString::fromLatin1(number));
        customers->Update();
    }
    void holdElsewhere() {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(QFile::encodeName(db->path()).constData(), &raw, SQLITE_OPEN_READWRITE,
                        nullptr);
        // The handle gets its owner before the lock is taken, so it is closed however the test
        // ends. The open exclusive transaction keeps other connections from writing until
        // otherProgram is destroyed.
        otherProgram.reset(raw);
        sqlite3_exec(raw, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    }
};

struct Fault {
    const char* name;
    // Has to end in a DbError; a cause that returns normally fails the test.
    std::function<void(OpenFile&)> cause;
    const char* words;
};

// GoogleTest finds this overload by argument type and prints the name where it would otherwise
// dump the bytes of the struct.
void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

class EngineFailureWords : public ::testing::TestWithParam<Fault> {};

TEST_P(EngineFailureWords, SayWhatWentWrongInTheClerksTerms) {
    OpenFile file;
    // Gives TakenNumber something to collide with: it adds aaaa01, so the clash also shows that
    // numbers differing in case alone count as the same.
    file.addCustomer("AAAA01");
    try {
        GetParam().cause(file);
        FAIL() << "the engine did not refuse";
    } catch (const DbError& error) {
        EXPECT_EQ(plainReason(error), QLatin1String(GetParam().words)) << error.what();
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Faults, EngineFailureWords, ::testing::Values(
    Fault{"FullDisk", [](OpenFile& f) { f.disk.fill(); f.addCustomer("BBBB01"); },
          "the disk is full, or the database file has reached its size limit"},
    Fault{"TakenNumber", [](OpenFile& f) { f.addCustomer("aaaa01"); },
          "another record already has that number"},
    Fault{"TooLongForItsField", [](OpenFile& f) {
              // There is no Update here, so the refusal has to come by the time the field is
              // assigned, before a record is stored.
              f.lines->AddNew();
              f.lines->Collect(QStringLiteral("status"), QStringLiteral("NOT YET SHIPPED"));
          },
          "a field is longer than the file can hold"},
    Fault{"DamagedWhileOpen", [](OpenFile& f) {
              // The damage is done behind the open recordset; the search by city then has to read
              // the table and meets it.
              damageTable("cidb");
              f.customers->FindFirst(QStringLiteral("[city] = 'DOVER'"));
          },
          "the database file is damaged"},
    Fault{"HeldByAnotherProgram", [](OpenFile& f) { f.holdElsewhere(); f.addCustomer("BBBB01"); },
          "the database file is in use by another program"},
    Fault{"InvalidCondition", [](OpenFile& f) { f.customers->FindFirst(QStringLiteral("[city LIKE 'X'")); },
          "the database engine refused it"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The box names what was not done first, then the advice, and keeps the engine's own
// text last for whoever looks after the file.
TEST(EngineFailureText, PutsWhatWasNotDoneAdviceAndTheEnginesWordsInThatOrder) {
    // The SQLite code picks the plain words, while the message is passed through unchanged as the
    // last line.
    const DbError full(QStringLiteral("database or disk is full"), SQLITE_FULL);
    EXPECT_EQ(engineFailureText(QStringLiteral("Order A-01 was not shipped"), full,
                                QStringLiteral("No line was changed.")),
              QStringLiteral("Order A-01 was not shipped: the disk is full, or the database file "
                             "has reached its size limit.\r\nNo line was changed.\r\n\r\n"
                             "Database engine: database or disk is full"));
    // Without a code the reason falls back to the general words, and without advice its line is
    // dropped while the blank line before the engine's text stays.
    EXPECT_EQ(engineFailureText(QStringLiteral("Not stored"), DbError(QStringLiteral("odd"))),
              QStringLiteral("Not stored: the database engine refused it.\r\n\r\n"
                             "Database engine: odd"));
}

}  // namespace
