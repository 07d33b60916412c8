// The working folder olv-makedb makes: what the order forms find in it, and how
// the tool treats an existing folder and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <grp.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/Backup.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "data/Value.h"
#include "money/Module1.h"
#include "tests/support/ActingAsClerk.h"
#include "tests/support/FolderContents.h"
#include "tests/support/Printing.h"
#include "tests/support/WorkFolder.h"

// Readable failure messages.
static void PrintTo(const Value& value, std::ostream* out) {
    // GoogleTest looks for printers in the namespace of the printed type, so this one stands
    // outside the unnamed namespace below, where that lookup would not find it. The work is left
    // to the printer for strings.
    PrintTo(value.text(), out);
}

namespace {

using Row = std::map<QString, Value>;

// The fields of each table, spelled and ordered as the forms expect them.
const std::vector<std::pair<QString, QStringList>> kDataModel = {
    {"cidb",
     {"customer_number", "first_name", "last_name", "address_1", "ADDRESS_2", "city", "state",
      "zip_code", "PHONE_NUMBER"}},
    {"indb",
     {"item_number", "short_description", "long_description", "unit_price", "number_in_stock",
      "location", "image_file_name"}},
    {"ordb",
     {"order_number",
      "customer_number",
      "first_name",
      "last_name",
      "address_1",
      "ADDRESS_2",
      "city",
      "state",
      "zip_code",
      "item_number",
      "short_description",
      "location",
      "quantity",
      "unit_price",
      "product_total",
      "tax",
      "SHIPPING",
      "total_cost",
      "PAYMENT_TYPE",
      "CREDIT_CARD_NUMBER",
      "EXPIRATION_DATE",
      "AUTHORIZATION_NUMBER",
      "confirmation_number",
      "SHIP_DATE",
      "status"}},
};

// The fields an order line repeats for its whole order: tax to status.
const QStringList kOrderFields = kDataModel[2].second.mid(15);

// Reads a table or a query into memory, one map per record, in the order the recordset delivers
// them. The field names are the keys, so a lookup must spell them exactly as the table does,
// ADDRESS_2 in capitals included.
std::vector<Row> readAll(Database& db, const QString& source) {
    const auto rs = db.OpenRecordset(source);
    std::vector<Row> rows;
    // The count is asked first, so that an empty recordset ends the loop before anything about its
    // position matters.
    for (; rs->RecordCount() > 0 && !rs->IsEOF(); rs->MoveNext()) {
        Row row;
        for (const QString& name : rs->FieldNames()) {
            row[name] = rs->Fields(name);
        }
        rows.push_back(row);
    }
    return rows;
}

// Every find sets NoMatch, and FindNext goes on from the record found last, so three matching
// records give three rounds and the fourth find ends the loop. The recordset is left wherever the
// last find put it.
int countMatches(Recordset& rs, const QString& condition) {
    int found = 0;
    for (rs.FindFirst(condition); !rs.NoMatch(); rs.FindNext(condition)) {
        ++found;
    }
    return found;
}

struct ToolRun {
    int exitCode;
    QString out;
    QString err;
};

// before: the words that run the tool another way (prlimit ..., setpriv ...).
ToolRun runTool(const QStringList& arguments, const QString& workingDirectory = QString(),
                const QStringList& before = {}) {
    QProcess tool;
    if (!workingDirectory.isEmpty()) {
        tool.setWorkingDirectory(workingDirectory);
    }
    // The first word is the program to start. With an empty before that is the tool; with prlimit,
    // --fsize=8192 and -- it is prlimit, which then receives the tool's path and arguments as its
    // own.
    const QStringList command = before + QStringList{QStringLiteral(OLV_MAKEDB)} + arguments;
    tool.start(command.first(), command.mid(1));
    // These are EXPECTs because ASSERT cannot be used in a function that returns a value; a run
    // that fails here still hands back its output.
    EXPECT_TRUE(tool.waitForFinished(60000)) << "olv-makedb did not finish";
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    return {tool.exitCode(), QString::fromLocal8Bit(tool.readAllStandardOutput()),
            QString::fromLocal8Bit(tool.readAllStandardError())};
}

// A file that cannot be opened gives the same empty result as an empty one. Tests that compare two
// readings therefore also need a reading that is known to hold something.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(SampleFolder, HoldsTheThreeTablesWithEveryFieldSpelledAsTheFormsUseIt) {
    // The work folder makes itself the current folder, which is why the tests can open olv.mdb and
    // the pictures by relative names. It has to stay in scope as long as those names are used.
    WorkFolder folder;
    const auto db = Database::open(QStringLiteral("olv.mdb"));
    for (const auto& [table, fields] : kDataModel) {
        // Comparing the lists checks spelling, capitals and order at once.
        EXPECT_EQ(db->OpenRecordset(table)->FieldNames(), fields) << table.toStdString();
    }
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("cidb"))->RecordCount(), 0);
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("ordb"))->RecordCount(), 0);
}

TEST(SampleFolder, DeliversAVariedInventoryWithAPictureForAllButOneItem) {
    WorkFolder folder;
    const auto db = Database::open(QStringLiteral("olv.mdb"));
    const std::vector<Row> items = readAll(*db, QStringLiteral("indb"));
    ASSERT_GE(items.size(), 30u);

    std::set<qint64> numbers;
    std::set<QString> locations;
    std::set<qint64> stock;
    int withCents = 0;
    int withoutPicture = 0;
    for (const Row& item : items) {
        const QString number = item.at("item_number").text();
        SCOPED_TRACE(number.toStdString());
        numbers.insert(item.at("item_number").toInteger());
        locations.insert(item.at("location").text());
        stock.insert(item.at("number_in_stock").toInteger());
        EXPECT_FALSE(item.at("short_description").text().isEmpty());
        EXPECT_FALSE(item.at("long_description").text().isEmpty());
        const double price = item.at("unit_price").toReal();
        EXPECT_GT(price, 0);
        // Adds 1 for a price that is not in whole dollars: 12.50 becomes 1250, with a remainder of
        // 50. Rounding comes first because 0.29 * 100 is slightly below 29 in floating point and
        // would be cut to 28.
        withCents += std::lround(price * 100) % 100 != 0;

        const QString picture = item.at("image_file_name").text();
        if (picture.isEmpty()) {
            ++withoutPicture;
            // An item without a picture skips the checks of the image; the count after the loop
            // allows exactly one of them.
            continue;
        }
        // Stored relative: the program resolves it against its current folder.
        EXPECT_TRUE(QFileInfo(picture).isRelative()) << picture.toStdString();
        const QImage image(picture);
        ASSERT_FALSE(image.isNull()) << picture.toStdString() << " does not load";
        // The order form's picture box is 1140 x 1665 twips.
        EXPECT_LE(image.width(), 76);
        EXPECT_LE(image.height(), 111);
    }
    // A set drops repeated values, so the sizes are equal only if no two items share a number.
    EXPECT_EQ(numbers.size(), items.size()) << "item numbers repeat";
    EXPECT_EQ(withoutPicture, 1);
    EXPECT_GE(withCents, 10);
    EXPECT_GE(locations.size(), 10u);
    EXPECT_GE(stock.size(), 10u);
}

TEST(SampleFolder, InventoryGivesTheItemSearchSeveralMatches) {
    WorkFolder folder;
    const auto db = Database::open(QStringLiteral("olv.mdb"));
    const auto items = db->OpenRecordset(QStringLiteral("indb"));
    const std::vector<std::pair<QString, int>> searches = {
        {"short_description LIKE '*garden*'", 6},  // enough to narrow the grid's name column
        {"item_number LIKE '*12*'", 3},
    };
    for (const auto& [condition, atLeast] : searches) {
        // Lower bounds, so that the inventory may grow. Both searches use one recordset, since
        // FindFirst starts again from the beginning.
        EXPECT_GE(countMatches(*items, condition), atLeast) << condition.toStdString();
    }
}

TEST(SampleFolder, BannerLoadsAndFitsTheCustomerFormsPictureBox) {
    WorkFolder folder;
    const QImage banner(QStringLiteral("olv.bmp"));
    ASSERT_FALSE(banner.isNull());
    // 3015 x 915 twips
    EXPECT_LE(banner.width(), 201);
    EXPECT_LE(banner.height(), 61);
    // The lower bound keeps the banner from being so narrow that it leaves much of the box empty.
    EXPECT_GE(banner.width(), 180);
}

TEST(SampleFolder, DemoOrdersCarryWhatTheOrderFormsWouldHaveWritten) {
    WorkFolder folder(WorkFolder::Demo);
    const auto db = Database::open(QStringLiteral("olv.mdb"));
    std::map<QString, Row> customers;
    for (const Row& c : readAll(*db, QStringLiteral("cidb"))) {
        customers[c.at("customer_number").text()] = c;
    }
    std::map<qint64, Row> items;
    for (const Row& item : readAll(*db, QStringLiteral("indb"))) {
        items[item.at("item_number").toInteger()] = item;
    }
    std::map<QString, std::vector<Row>> orders;
    for (const Row& line : readAll(*db, QStringLiteral("SELECT * FROM ordb"))) {
        // Gathers the lines by order number. An entry is made only when a line is put in it, so
        // each order has at least one and front() below is valid.
        orders[line.at("order_number").text()].push_back(line);
    }
    ASSERT_GE(customers.size(), 4u);

    std::set<QString> statuses;
    for (const auto& [orderNumber, lines] : orders) {
        SCOPED_TRACE(orderNumber.toStdString());
        const Row& first = lines.front();
        const QString customerNumber = first.at("customer_number").text();
        // An order number is the customer's number, a hyphen and two digits: SMIJ01 would have
        // SMIJ01-01. The customer's part is escaped, so that none of its characters acts as a
        // pattern.
        EXPECT_TRUE(
            QRegularExpression("^" + QRegularExpression::escape(customerNumber) + R"(-\d\d$)")
                .match(orderNumber)
                .hasMatch());
        // Has to be an ASSERT: the lookup below throws for a customer that is not in the table.
        ASSERT_TRUE(customers.count(customerNumber));
        const Row& customer = customers.at(customerNumber);

        // Recomputed as the checkout form does when it loads the order.
        QString productTotal = QStringLiteral("0");
        for (const Row& line : lines) {
            for (const char* field : {"first_name", "last_name", "address_1", "ADDRESS_2", "city",
                                      "state", "zip_code"}) {
                // Each line carries its own copy of the customer's name and address, and the
                // item's details further down are copied the same way. The copies are compared as
                // text, the way the forms show them.
                EXPECT_EQ(line.at(field).text(), customer.at(field).text()) << field;
            }
            const qint64 itemNumber = line.at("item_number").toInteger();
            ASSERT_TRUE(items.count(itemNumber)) << itemNumber;
            const Row& item = items.at(itemNumber);
            for (const char* field : {"short_description", "location", "unit_price"}) {
                EXPECT_EQ(line.at(field).text(), item.at(field).text()) << field;
            }
            const QString lineTotal =
                Module1::MultiplyMoney(line.at("unit_price").text(), line.at("quantity").text());
            EXPECT_EQ(line.at("product_total").text(), lineTotal);
            // Adds up the lines as money text, so that tax, shipping and total can be worked out
            // from the sum after the loop and not from any one line.
            productTotal = Module1::AddMoney(productTotal, lineTotal);
            for (const QString& field : kOrderFields) {
                // The ten fields from tax to status belong to the order and not to the line, so
                // every line must repeat those of the first. Only because of this may the checks
                // below look at the first line alone.
                EXPECT_EQ(line.at(field), first.at(field)) << field.toStdString();
            }
        }

        const QString status = first.at("status").text();
        statuses.insert(status);
        // Null is the mark of an order not yet checked out. Its text is empty, which is why the
        // loop over the statuses at the end accepts an empty one.
        if (first.at("status").isNull()) {
            // Stored from the order form and never checked out.
            for (const QString& field : kOrderFields.mid(0, 9)) {
                EXPECT_EQ(first.at(field).text(), "-1") << field.toStdString();
            }
            continue;
        }
        const QString tax = Module1::MultiplyMoney(productTotal, "0.045");
        // Compared as amounts, because as text an amount of 100 would sort before one of 90. The
        // two rates meet at the limit: 5 percent of 90 is 4.50, the flat charge.
        const bool flat =
            Module1::Currency::fromText(productTotal) < Module1::Currency::fromText("90");
        const QString shipping = flat ? "$ 4.50" : Module1::MultiplyMoney(productTotal, "0.05");
        EXPECT_EQ(first.at("tax").text(), tax);
        EXPECT_EQ(first.at("SHIPPING").text(), shipping);
        // For products worth 100.00 the tax is 4.50 and the shipping 5.00, which makes a total of
        // 109.50.
        EXPECT_EQ(first.at("total_cost").text(),
                  Module1::AddMoney(productTotal, Module1::AddMoney(shipping, tax)));
        const QStringList paymentTypes = {"AMEX", "MASTER CARD", "VISA", "DISCOVER"};
        EXPECT_TRUE(paymentTypes.contains(first.at("PAYMENT_TYPE").text()));
        // Only four digits are stored in this field; a full card number would fail here.
        EXPECT_TRUE(QRegularExpression(R"(^\d{4}$)")
                        .match(first.at("CREDIT_CARD_NUMBER").text())
                        .hasMatch());
        EXPECT_TRUE(QRegularExpression(R"(^(0\d|1[0-2])/\d\d$)")
                        .match(first.at("EXPIRATION_DATE").text())
                        .hasMatch());
        // These two still hold -1 after the checkout, for shipped orders as well as pending ones.
        EXPECT_EQ(first.at("AUTHORIZATION_NUMBER").text(), "-1");
        EXPECT_EQ(first.at("SHIP_DATE").text(), "-1");
        const qint64 confirmation = first.at("confirmation_number").toInteger();
        EXPECT_GE(confirmation, 100000);
        EXPECT_LE(confirmation, 199999);
    }
    // The status is padded with blanks to ten characters, and the blanks are part of the stored
    // value: a comparison with plain "PENDING" would not match.
    EXPECT_TRUE(statuses.count("PENDING   ")) << "no pending order";
    EXPECT_TRUE(statuses.count("SHIPPED   ")) << "no shipped order";
    for (const QString& status : statuses) {
        EXPECT_TRUE(status.isEmpty() || status == "PENDING   " || status == "SHIPPED   ")
            << '"' << status.toStdString() << '"';
    }
}

TEST(SampleFolder, DemoCustomersLookAsTheCustomerFormStoresThem) {
    WorkFolder folder(WorkFolder::Demo);
    const auto db = Database::open(QStringLiteral("olv.mdb"));
    for (const Row& c : readAll(*db, QStringLiteral("cidb"))) {
        const QString number = c.at("customer_number").text();
        SCOPED_TRACE(number.toStdString());
        // Three letters of the last name, filled up with X, then the first letter of the first
        // name: ANN LI gives LIXA, and two digits follow, as in LIXA01.
        const QString prefix = c.at("last_name").text().left(3).leftJustified(3, 'X') +
                               c.at("first_name").text().left(1);
        EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(prefix) + R"(\d\d$)")
                        .match(number)
                        .hasMatch());
        for (const auto& [name, value] : c) {
            // Holds for every field of the record: digits and hyphens do not change in toUpper, so
            // no field needs an exception.
            EXPECT_EQ(value.text(), value.text().toUpper()) << name.toStdString();
        }
        EXPECT_TRUE(QRegularExpression(R"(^\d{5}$)").match(c.at("zip_code").text()).hasMatch());
        EXPECT_TRUE(QRegularExpression(R"(^\d{3}-\d{3}-\d{4}$)")
                        .match(c.at("PHONE_NUMBER").text())
                        .hasMatch());
    }
}

TEST(WorkFolderFixture, RunsTheTestInsideTheFolderAndCleansUp) {
    const QString before = QDir::currentPath();
    QString made;
    {
        // The inner block ends the folder's life before the last two checks, which look at what
        // its destructor did. The path is copied out, because the object is gone by then.
        WorkFolder folder;
        made = folder.path();
        EXPECT_EQ(QDir::currentPath(), made);
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral("olv.mdb")));
        EXPECT_EQ(folder.filePath("olv.bmp"), QDir(made).filePath("olv.bmp"));
    }
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_FALSE(QFileInfo::exists(made));
}

TEST(MakeDbCommand, RefusesAnExistingDatabaseUnlessForced) {
    QTemporaryDir top;
    // The folder shop does not exist yet, so the first run also shows that the tool makes it.
    const QString dir = QDir(top.path()).filePath("shop");
    const QString database = QDir(dir).filePath("olv.mdb");
    ASSERT_EQ(runTool({dir}).exitCode, 0);
    // A customer the clerk stored since: replacing the file would lose it.
    Database::open(database)->execute(
        "INSERT INTO cidb (customer_number, last_name) VALUES ('KEPT01', 'KEPT')");
    const QByteArray before = contents(database);

    // A refusal must change nothing: the file is compared byte for byte with its state after the
    // clerk's store.
    const ToolRun refused = runTool({dir});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.err.contains("already exists")) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("--force")) << refused.err.toStdString();
    EXPECT_EQ(contents(database), before);

    // The customer KEPT01 must be gone and others present, which together show a new file and not
    // additions to the old one.
    const ToolRun forced = runTool({"--force", "--demo", dir});
    ASSERT_EQ(forced.exitCode, 0) << forced.err.toStdString();
    const auto db = Database::open(database);
    const auto kept = db->OpenRecordset("SELECT * FROM cidb WHERE customer_number = 'KEPT01'");
    EXPECT_EQ(kept->RecordCount(), 0);
    EXPECT_GT(db->OpenRecordset("cidb")->RecordCount(), 0) << "--demo added no customers";
    EXPECT_GE(db->OpenRecordset("indb")->RecordCount(), 30);
}

TEST(MakeDbCommand, FillsTheCurrentFolderWhenGivenNone) {
    QTemporaryDir dir;
    const ToolRun run = runTool({}, dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (const char* name : {"olv.mdb", "olv.bmp", "items"}) {
        EXPECT_TRUE(QFileInfo::exists(QDir(dir.path()).filePath(name))) << name;
    }
}

TEST(MakeDbCommand, BadArgumentsShowTheUsageAndMakeNothing) {
    // A wrong option, two folders, an option with a single dash, --restore without a file, and
    // --restore together with --demo. All end with 2, the code for a wrong call; a run that starts
    // its work and fails ends with 1.
    const std::vector<QStringList> cases = {{"--bogus"},
                                            {"one", "two"},
                                            {"-force"},
                                            {"--restore"},
                                            {"--restore", "olv-copy.mdb", "--demo"}};
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QTemporaryDir dir;
        const ToolRun run = runTool(arguments, dir.path());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains("Usage:")) << run.err.toStdString();
        // The tool runs inside this folder, so a file made before the arguments were checked would
        // show up here.
        EXPECT_TRUE(QDir(dir.path()).isEmpty());
    }
}

TEST(MakeDbCommand, AFailedRunLeavesNoDatabaseBehind) {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    // A file where the picture folder belongs makes the run fail late.
    QFile blocker(folder.filePath("items"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const ToolRun run = runTool({dir.path()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("items")) << run.err.toStdString();
    // Hidden entries are listed too, so a temporary file left by the broken-off run fails the test
    // as surely as an olv.mdb would. Only the blocking file may remain.
    EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"items"});
}

TEST(MakeDbCommand, AFolderThatIsAFileIsReported) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("notes.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep");
    file.close();

    const ToolRun run = runTool({path});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(path)) << run.err.toStdString();
    // Reporting the error is not enough: the file that stands where the folder should be has to
    // keep its content.
    EXPECT_EQ(contents(path), "keep");
}

namespace {

// A shop folder made by the tool, and a backup of its olv.mdb taken as the program takes one.
struct ShopWithBackup {
    // Makes the state that the restore tests start from: the copy holds the demo customers, and
    // the shop's file holds the same and LATE01 as well. The order of the steps is what makes the
    // two differ.
    ShopWithBackup() {
        EXPECT_EQ(runTool({"--demo", shop()}).exitCode, 0);
        const auto db = Database::open(database());
        Backup backup(*db, copy());
        // One call with -1 has to copy the whole file, hence the answer Done straight away.
        EXPECT_EQ(backup.step(-1), Backup::Step::Done);
        backup.finish();
        // A customer stored after the backup: restoring goes back to before it.
        db->execute("INSERT INTO cidb (customer_number, last_name) VALUES ('LATE01', 'LATE')");
    }
    QString shop() const { return top.filePath("shop"); }
    QString database() const { return top.filePath("shop/olv.mdb"); }
    QString copy() const { return top.filePath("olv-2024-06-15.mdb"); }
    // Lists hidden files as well, so that logs and temporary files count. The backup lies beside
    // the shop folder and does not appear in the list.
    QStringList shopFiles() const {
        return QDir(shop()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Owns both the shop folder and the backup and removes them with the struct, so paths taken
    // from it are good only as long as it lives.
    QTemporaryDir top;
};

// Sorted by number, so that the lists of two files can be compared directly. Opening the file lets
// SQLite read in a log beside it, and closing it can remove that log: take any snapshot of the
// folder before calling this.
QStringList customers(const QString& path) {
    const auto db = Database::open(path);
    const auto rs = db->OpenRecordset("SELECT * FROM cidb ORDER BY customer_number");
    QStringList numbers;
    for (; rs->RecordCount() > 0 && !rs->IsEOF(); rs->MoveNext()) {
        numbers << rs->Fields("customer_number").text();
    }
    return numbers;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The shop as a kill leaves it: a customer stored in the log, olv.mdb-wal, and not yet in
// olv.mdb itself.
void leaveStoresInTheLog(const QString& database, const char* customer) {
    // Makes the store through a connection of its own and sets automatic checkpoints to 0, so that
    // the new customer stays in the log.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(database).constData(), &db), SQLITE_OK);
    const QByteArray store = QStringLiteral(
                                 "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                                 "INSERT INTO cidb (customer_number, last_name) "
                                 "VALUES ('%1', 'LOGGED')")
                                 .arg(customer)
                                 .toUtf8();
    ASSERT_EQ(sqlite3_exec(db, store.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    // Read while the connection is still open: at this moment the three files are as a kill would
    // leave them, with the store in the log only.
    std::map<QString, QByteArray> files;
    for (const QString& file : {database, database + "-wal", database + "-shm"}) {
        files[file] = contents(file);
    }
    sqlite3_close(db);  // folds the log into olv.mdb and removes it, which a kill never does
    // Puts the three files back as they were before the close, which undoes the folding in.
    for (const auto& [file, bytes] : files) {
        writeBytes(file, bytes);
    }
    // The header of a SQLite log takes 32 bytes, so a larger file holds at least one page that was
    // written to it.
    ASSERT_GT(files[database + "-wal"].size(), 32);
}

}  // namespace

TEST(RestoreCommand, PutsTheBackupInPlaceOnlyWithForceWhenTheFolderHasOne) {
    ShopWithBackup shop;
    const QStringList files = shop.shopFiles();
    // Taken with the folder at rest, before any run of the tool, for the refusal must leave
    // exactly these bytes.
    const QByteArray before = contents(shop.database());
    const QByteArray backup = contents(shop.copy());

    const ToolRun refused = runTool({"--restore", shop.copy(), shop.shop()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("already exists")) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("--force")) << refused.err.toStdString();
    EXPECT_EQ(contents(shop.database()), before);

    // No folder is given this time: the tool works on the current one, and --force may follow the
    // name of the backup.
    const ToolRun restored = runTool({"--restore", shop.copy(), "--force"}, shop.shop());
    ASSERT_EQ(restored.exitCode, 0) << restored.err.toStdString();
    EXPECT_TRUE(restored.out.contains("Restored")) << restored.out.toStdString();
    // LATE01 was stored after the backup, so its absence shows that the old file was really
    // replaced.
    EXPECT_FALSE(customers(shop.database()).contains("LATE01"));
    EXPECT_EQ(customers(shop.database()), customers(shop.copy()));
    EXPECT_GT(customers(shop.database()).size(), 0);
    // The same names as before: the restore may leave neither a temporary file nor a log in the
    // folder.
    EXPECT_EQ(shop.shopFiles(), files);
    EXPECT_EQ(contents(shop.copy()), backup);

    // Into a folder that has no olv.mdb yet.
    QTemporaryDir empty;
    // Nothing has to be replaced here, so the restore succeeds without --force.
    ASSERT_EQ(runTool({"--restore", shop.copy(), empty.path()}).exitCode, 0);
    EXPECT_EQ(customers(QDir(empty.path()).filePath("olv.mdb")), customers(shop.copy()));
}

TEST(RestoreCommand, RefusesWhatIsNotAWholeOrderFileAndChangesNothing) {
    // Each case spoils the backup in its own way and names the reason the tool has to give. The
    // reason is checked too, since a refusal on other grounds would also end with 1.
    const struct {
        const char* name;
        std::function<void(const QString& copy)> spoil;
        const char* reason;
    } cases[] = {
        {"missing", [](const QString& copy) { QFile::remove(copy); }, "no such file"},
        {"not a database", [](const QString& copy) { writeBytes(copy, "a shopping list\n"); },
         "not a whole order file"},
        {"damaged",
         [](const QString& copy) {
             QByteArray bytes = contents(copy);
             // Overwrites bytes 8192 to 12287 and leaves the start of the file alone. It still
             // begins as a SQLite file does, so only a look at its inner pages can find the
             // damage.
             bytes.replace(2 * 4096, 4096, QByteArray(4096, '\x5a'));
             writeBytes(copy, bytes);
         },
         "not a whole order file"},
        {"another program's file",
         [](const QString& copy) {
             // The copy must go first, or the table would be added to the shop's backup, which has
             // the tables the tool looks for.
             QFile::remove(copy);
             sqlite3* db = nullptr;
             sqlite3_open(QFile::encodeName(copy).constData(), &db);
             sqlite3_exec(db, "CREATE TABLE notes (line TEXT)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         "it has no table cidb"},
        {"a table short of a field",
         [](const QString& copy) {
             // The table is still there under its name, so the tool has to compare the fields as
             // well.
             Database::open(copy)->execute("ALTER TABLE ordb DROP COLUMN status");
         },
         "table ordb has no field status"},
        {"a table missing",
         [](const QString& copy) { Database::open(copy)->execute("DROP TABLE indb"); },
         "it has no table indb"},
        // Copies that would run code of their own on the program's stores.
        {"a trigger",
         [](const QString& copy) {
             Database::open(copy)->execute(
                 "CREATE TRIGGER ship_deletes AFTER UPDATE OF status ON ordb "
                 "BEGIN DELETE FROM cidb; END");
         },
         "it holds the trigger ship_deletes"},
        {"order lines as a view",
         [](const QString& copy) {
             // The view offers the same name and the same fields as the table, so a check of names
             // alone would accept it.
             Database::open(copy)->execute(
                 "ALTER TABLE ordb RENAME TO lines; CREATE VIEW ordb AS SELECT * FROM lines");
         },
         "ordb is a view, where the program makes a table"},
        {"a virtual table",
         [](const QString& copy) {
             Database::open(copy)->execute("CREATE VIRTUAL TABLE spots USING rtree(id, x0, x1)");
         },
         "it holds the virtual table spots"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShopWithBackup shop;
        c.spoil(shop.copy());
        // Read after the spoiling and just before the run, so that any difference found later
        // comes from the tool.
        const QStringList files = shop.shopFiles();
        const QByteArray before = contents(shop.database());

        // With --force the existing olv.mdb is no ground for refusal; what remains is the state of
        // the backup.
        const ToolRun run = runTool({"--restore", shop.copy(), "--force", shop.shop()});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(c.reason)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(shop.copy())) << run.err.toStdString();
        EXPECT_EQ(contents(shop.database()), before);
        EXPECT_EQ(shop.shopFiles(), files);
    }
}

// Both ways of putting a new olv.mdb in place: a fresh one and a backup.
const struct {
    const char* name;
    // The arguments contain paths of a shop that is made anew for each round, so they are built by
    // a call and not stored. Captureless lambdas convert to this plain function pointer.
    QStringList (*arguments)(const ShopWithBackup& shop);
} kReplacements[] = {
    {"--force",
     [](const ShopWithBackup& shop) {
         return QStringList{"--force", shop.shop()};
     }},
    {"--restore",
     [](const ShopWithBackup& shop) {
         return QStringList{"--restore", shop.copy(), "--force", shop.shop()};
     }},
};

TEST(ReplacingCommand, RefusesTheFileOfARunningProgram) {
    for (const auto& replacement : kReplacements) {
        SCOPED_TRACE(replacement.name);
        ShopWithBackup shop;
        QProcess holder;
        holder.start(QStringLiteral(DB_HOLDER), {shop.database(), QStringLiteral("exclusive")});
        // Waits until the other process says that it has the file open. Started too early, the
        // tool could find the file free and replace it.
        ASSERT_TRUE(holder.waitForReadyRead(10000));
        ASSERT_EQ(holder.readLine().trimmed(), "open");
        const QByteArray before = contents(shop.database());
        // Listed while the holder has the file open, so that files it keeps beside the database
        // belong to the expected state.
        const QStringList files = shop.shopFiles();

        const ToolRun run = runTool(replacement.arguments(shop));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains("in use")) << run.err.toStdString();
        EXPECT_EQ(contents(shop.database()), before);
        EXPECT_EQ(shop.shopFiles(), files);
        // Gives the holder the end of its input and waits for it, so that it has let go of the
        // file before the shop folder is removed.
        holder.closeWriteChannel();
        holder.waitForFinished();
    }
}

// A journal left beside a lost olv.mdb belongs to that file: played into the new one, it
// would overwrite its pages.
TEST(ReplacingCommand, LeavesNoOldJournalToBePlayedIntoTheNewFile) {
    for (const auto& replacement : kReplacements) {
        SCOPED_TRACE(replacement.name);
        ShopWithBackup shop;
        QTemporaryDir other;
        const QString stale = QDir(other.path()).filePath("olv.mdb");
        ASSERT_EQ(runTool({other.path()}).exitCode, 0);
        {
            const auto db = Database::open(stale);
            // Without automatic checkpoints the stores below remain in the log, which is the file
            // this test needs.
            db->execute("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0");
            db->execute(
                "INSERT INTO cidb (customer_number, last_name) VALUES ('STALE01', 'STALE');"
                "UPDATE indb SET short_description = 'STALE'");
            // Copied while the database is open, because closing it would fold the log in and
            // remove it. QFile::copy does not overwrite, so success also shows that the shop had
            // no log of its own.
            ASSERT_TRUE(QFile::copy(stale + "-wal", shop.database() + "-wal"));
        }
        // Gone with the crash, say; the journal stayed.
        QFile::remove(shop.database());
        // A restore brings back the customers of the backup; --force without --demo makes a file
        // that has none. STALE01 in either list would mean that the old log had been played in.
        const QStringList expected =
            QString(replacement.name) == "--restore" ? customers(shop.copy()) : QStringList();

        const ToolRun run = runTool(replacement.arguments(shop));
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(shop.database() +
                                     "-wal was left without its olv.mdb; the stores it held are "
                                     "discarded"))
            << run.out.toStdString();
        EXPECT_FALSE(QFileInfo::exists(shop.database() + "-wal"));
        EXPECT_EQ(customers(shop.database()), expected);
    }
}

// Whatever refuses a restore refuses it before anything in the folder changes: the stores a
// kill left in olv.mdb-wal are still there, for the program to play into olv.mdb.
TEST(RestoreCommand, ARefusedRestoreLeavesTheFolderByteForByteAndTheStoresInItsLog) {
    const struct {
        const char* name;
        QStringList (*arguments)(const ShopWithBackup& shop);
        const char* reason;
        // These two have defaults, so a case that needs no special call and no preparation leaves
        // them out.
        QStringList before = {};                                // how the tool is run
        void (*prepare)(const ShopWithBackup& shop) = nullptr;  // before the folder is read
    } cases[] = {
        {"the folder's own olv.mdb",
         [](const ShopWithBackup& shop) {
             return QStringList{"--restore", shop.database(), "--force", shop.shop()};
         },
         "is the folder's own olv.mdb, not a backup of it"},
        {"its log",
         [](const ShopWithBackup& shop) {
             return QStringList{"--restore", shop.database() + "-wal", "--force", shop.shop()};
         },
         "is the folder's own olv.mdb-wal, not a backup of it"},
        {"olv.mdb by another way",
         [](const ShopWithBackup& shop) {
             // The path leads through a subfolder and back, so comparing the text of the two paths
             // would not show that they name one file.
             return QStringList{"--restore", shop.shop() + "/items/../olv.mdb", "--force",
                                shop.shop()};
         },
         "is the folder's own olv.mdb"},
        {"a link to olv.mdb",
         [](const ShopWithBackup& shop) {
             // The link is made beside the shop and not in it, so the comparison of the folder's
             // contents is not disturbed.
             QFile::link(shop.database(), shop.top.filePath("link.mdb"));
             return QStringList{"--restore", shop.top.filePath("link.mdb"), "--force", shop.shop()};
         },
         "is the folder's own olv.mdb"},
        {"without --force",
         [](const ShopWithBackup& shop) {
             return QStringList{"--restore", shop.copy(), shop.shop()};
         },
         "already exists"},
        {"a file-size limit part way through the copy",
         [](const ShopWithBackup& shop) {
             // The limit of 8192 bytes lets the copy begin and then stops it. The refusal
             // therefore comes in the middle of writing, and what was written so far has to be
             // cleared away.
             return QStringList{"--restore", shop.copy(), "--force", shop.shop()};
         },
         "the copy could not be written completely",
         {"prlimit", "--fsize=8192", "--"}},
        // Copied with cp from a shop whose olv had ended: SQLite reads it with a log.
        {"a copy in write-ahead-log mode kept in the folder, without --force",
         [](const ShopWithBackup& shop) {
             return QStringList{"--restore", shop.shop() + "/olv-cp.mdb", shop.shop()};
         },
         "already exists",
         {},
         [](const ShopWithBackup& shop) {
             // This copy lies inside the shop folder, so a log that SQLite made beside it while
             // the tool reads it would show as a change there.
             QFile::copy(shop.copy(), shop.shop() + "/olv-cp.mdb");
             Database::open(shop.shop() + "/olv-cp.mdb")->execute("PRAGMA journal_mode = WAL");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShopWithBackup shop;
        leaveStoresInTheLog(shop.database(), "LOGGED01");
        if (c.prepare) {
            c.prepare(shop);
        }
        // Taken after the log has been left and the case prepared, and it holds the contents of
        // the files, not just their names.
        const std::map<QString, QByteArray> before = folderContents(shop.shop());

        const ToolRun run = runTool(c.arguments(shop), QString(), c.before);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(c.reason)) << run.err.toStdString();
        // Must come before the next check, which opens olv.mdb and so lets SQLite fold the log in.
        EXPECT_EQ(folderContents(shop.shop()), before);
        // Shows that the log is not only unchanged but still usable: the customer stored in it
        // turns up when the file is opened.
        EXPECT_TRUE(customers(shop.database()).contains("LOGGED01"));
    }
}

// Replacing olv.mdb replaces what its log held too; the tool says so.
TEST(ReplacingCommand, SaysThatTheStoresALogStillHeldAreDiscardedWithTheOldFile) {
    for (const auto& replacement : kReplacements) {
        SCOPED_TRACE(replacement.name);
        ShopWithBackup shop;
        leaveStoresInTheLog(shop.database(), "LOGGED01");
        QStringList files = shop.shopFiles();
        // The replaced file takes its log and shared-memory file with it, so the folder should end
        // up with its former names less these two.
        files.removeOne("olv.mdb-wal");
        files.removeOne("olv.mdb-shm");

        const ToolRun run = runTool(replacement.arguments(shop));
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(shop.database() +
                                     "-wal held stores not yet in the olv.mdb it replaced; they "
                                     "are discarded with it"))
            << run.out.toStdString();
        // The customer was only in the log, so finding it now would mean that the old log had been
        // read into the new file.
        EXPECT_FALSE(customers(shop.database()).contains("LOGGED01"));
        EXPECT_EQ(shop.shopFiles(), files);
    }
}

namespace {

// A group the clerk can be put in: one of the system's when the tests run as root, else
// the user's own.
QString clerksGroup() {
    // The group record belongs to the C library and a later lookup may overwrite it, so the name
    // is copied at once. With no such group the result is an empty string, which the caller has to
    // check.
    const struct group* found =
        ActingAsClerk::isAnotherUser() ? ::getgrnam("users") : ::getgrgid(::getegid());
    return found ? QString::fromLocal8Bit(found->gr_name) : QString();
}

gid_t groupId(const QString& name) {
    const struct group* found = ::getgrnam(QFile::encodeName(name).constData());
    // Stands for "not found". To chown the same value means to leave the group as it is, so an
    // unknown name passed on there raises no error.
    return found ? found->gr_gid : static_cast<gid_t>(-1);
}

// On failure the test is marked as failed and a record of zeros comes back, so the comparisons
// that follow fail as well and do not read undefined values.
struct stat statusOf(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status;
}

}  // namespace

// The first day: the administrator makes the shop's folder, or restores its file, for the
// group of the shop's clerks; a clerk of that group then opens the file as the program does
// and stores in it.
TEST(MakeDbCommand, GroupOptionLetsTheGroupsClerksWriteTheFolderAndItsDatabase) {
    const QString group = clerksGroup();
    ASSERT_FALSE(group.isEmpty());
    const gid_t gid = groupId(group);
    for (const auto& replacement : kReplacements) {
        SCOPED_TRACE(replacement.name);
        ShopWithBackup shop;
        // Qt makes the temporary folder for its owner alone; a clerk who is another user could not
        // get through it to the shop without this.
        ActingAsClerk::openToOthers(shop.shop());
        const ToolRun run = runTool(replacement.arguments(shop) + QStringList{"--group", group});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains("writable by the group " + group)) << run.out.toStdString();

        const struct stat folder = statusOf(shop.shop());
        EXPECT_EQ(folder.st_gid, gid);
        // The set-group-ID bit on the folder makes new files in it take the folder's group and not
        // that of the user who makes them. Without it a log made by one clerk could be closed to
        // the others.
        EXPECT_EQ(folder.st_mode & (S_IRWXG | S_ISGID), S_IRWXG | S_ISGID);
        const struct stat database = statusOf(shop.database());
        EXPECT_EQ(database.st_gid, gid);
        EXPECT_EQ(database.st_mode & (S_IRGRP | S_IWGRP), S_IRGRP | S_IWGRP);
        {
            // The block keeps the order: the database is opened after the change of user and
            // closed before the change back, so everything done to the file is done as the clerk.
            const ActingAsClerk clerk({gid});
            const auto db = Database::open(shop.database(), Database::Access::Exclusive);
            db->execute("INSERT INTO cidb (customer_number, last_name) VALUES ('CLERK01', 'C')");
            // What the program makes beside the file is the group's too.
            EXPECT_EQ(statusOf(shop.database() + "-wal").st_gid, gid);
        }
        // Read back after the clerk's part is over and the file is closed, so it shows that the
        // store really reached the database.
        EXPECT_TRUE(customers(shop.database()).contains("CLERK01"));
    }
}

TEST(MakeDbCommand, AGroupThatIsNotThereOrNotTheUsersToGiveIsRefusedBeforeAnythingIsMade) {
    // The second case depends on who runs the tests. Run as root, the tool is started as the clerk
    // and given users; otherwise it is given root. Either way the group is one the clerk is not
    // meant to belong to.
    const struct {
        const char* name;
        QString group;
        QStringList before;  // how the tool is run
        const char* reason;
    } cases[] = {
        {"no such group", "olv-no-such-group", {}, "there is no group named olv-no-such-group"},
        {"a group the clerk is not in", ActingAsClerk::isAnotherUser() ? "users" : "root",
         ActingAsClerk::command(), "only root and the members of the group"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir top;
        ActingAsClerk::openToOthers(top.path());
        const ToolRun run =
            runTool({"--group", c.group, top.filePath("shop")}, QString(), c.before);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(c.reason)) << run.err.toStdString();
        // The shop folder itself must be missing too, so the group has to be checked before the
        // tool makes anything.
        EXPECT_TRUE(QDir(top.path()).isEmpty());
    }
}

// The administrator restoring the clerks' file leaves it theirs to write.
TEST(RestoreCommand, KeepsTheOwnerGroupAndModeOfTheFileItReplaces) {
    if (!ActingAsClerk::isAnotherUser()) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    // The record belongs to the C library, and another user lookup may overwrite it. Put none
    // between this line and the last use of clerk below.
    const struct passwd* clerk = ::getpwnam("nobody");
    ASSERT_NE(clerk, nullptr);
    const gid_t gid = groupId(clerksGroup());
    ShopWithBackup shop;
    // Gives the file an owner other than the user running the tool. A restore that simply wrote a
    // new file would leave it to root, and the last checks would fail.
    ASSERT_EQ(::chown(QFile::encodeName(shop.database()).constData(), clerk->pw_uid, gid), 0);
    ASSERT_TRUE(QFile::setPermissions(shop.database(), QFile::ReadOwner | QFile::WriteOwner |
                                                           QFile::ReadGroup | QFile::WriteGroup));

    const ToolRun run = runTool({"--restore", shop.copy(), "--force", shop.shop()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const struct stat restored = statusOf(shop.database());
    EXPECT_EQ(restored.st_uid, clerk->pw_uid);
    EXPECT_EQ(restored.st_gid, gid);
    // The mask drops the bits for the type of file. Read and write for owner and group, and
    // nothing for others, make 0660, the mode set above.
    EXPECT_EQ(restored.st_mode & 0777, 0660u);
}
