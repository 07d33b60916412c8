#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QAction>

#include "app/OLV.h"
#include "customers/CustomerInformation.h"
#include "customers/CustomerSearch.h"
#include "data/Database.h"
#include "data/Jet.h"
#include "data/Recordset.h"
#include "data/Statement.h"
#include "ordering/OrderItem.h"
#include "tests/customers/CustomerClerk.h"
#include "tests/support/DatabaseFile.h"
#include "tests/support/DiskFull.h"
#include "tests/support/RecordingServices.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/Grid.h"
#include "ui/TextBox.h"

namespace {

QString currentNumber(const DataControl& data) {
    return data.recordset()->Fields("customer_number").text();
}

// The nine fields as the form shows them, customer number first.
QStringList shownFields(const CustomerInformation& form) {
    QStringList texts;
    for (const CustomerInformation::CustomerField& field : form.customerFields()) {
        texts << field.box->Text();
    }
    return texts;
}

QString integrityOfTheFile() {
    Statement check(Database::open("olv.mdb")->handle(), "PRAGMA integrity_check");
    const QString result = check.step() ? check.column(0).text() : QString();
    check.restart();
    return result;
}

// A new customer typed in lower case, stored with "&Add" among numbers already on file.
struct AddCase {
    const char* name;
    WorkFolder::Contents folder;
    QStringList alreadyStored;  // beside the folder's own customers
    const char* first;
    const char* last;
    const char* number;  // made for the new customer
    int selected;        // customers with the new number's prefix, the new one included
};

void PrintTo(const AddCase& c, std::ostream* out) {
    *out << c.name;
}

// clang-format off
const AddCase kAdds[] = {
    {"first of a short name, padded with X",  WorkFolder::Inventory, {},                     "ann",    "li",      "LIXA01", 1},
    {"after the two stored Smiths",           WorkFolder::Demo,      {},                     "jane",   "smith",   "SMIJ03", 3},
    {"first of its prefix",                   WorkFolder::Inventory, {},                     "jane",   "smith",   "SMIJ01", 1},
    {"the tenth of a prefix",                 WorkFolder::Inventory,
        {"SMIJ01", "SMIJ02", "SMIJ03", "SMIJ04", "SMIJ05", "SMIJ06", "SMIJ07", "SMIJ08", "SMIJ09"},
                                                                                             "jane",   "smith",   "SMIJ10", 10},
    {"after 99",                              WorkFolder::Inventory, {"SMIJ98", "SMIJ99"},   "jane",   "smith",   "SMIJ100", 3},
    {"after 100, listed before 99",           WorkFolder::Inventory, {"SMIJ100", "SMIJ99"},  "jane",   "smith",   "SMIJ101", 3},
    {"after a gap",                           WorkFolder::Inventory, {"SMIJ01", "SMIJ03"},   "jane",   "smith",   "SMIJ04", 3},
    {"after a greatest stored first",         WorkFolder::Inventory, {"SMIJ07", "SMIJ02"},   "jane",   "smith",   "SMIJ08", 3},
    {"an apostrophe in the last name",        WorkFolder::Demo,      {},                     "jane",   "o'neil",  "O'NJ01", 1},
    {"an apostrophe, its prefix taken",       WorkFolder::Demo,      {"O'NJ01"},             "jane",   "o'neil",  "O'NJ02", 2},
    {"numbers merely holding the prefix",     WorkFolder::Inventory, {"XSMIJ05", "SMIJ1A"},  "jane",   "smith",   "SMIJ01", 3},
    {"a bracket in the last name",            WorkFolder::Demo,      {},                     "jane",   "[ab",     "[ABJ01", 1},
    {"a question mark widens nothing",        WorkFolder::Demo,      {"?MIJ04"},             "jane",   "?mith",   "?MIJ05", 2},
    {"a star widens nothing",                WorkFolder::Demo,      {"AXXJ02"},             "jane",   "*",       "*XXJ01", 1},
    {"a hash sign widens nothing",           WorkFolder::Inventory, {"L1XA03"},             "ann",    "l#",      "L#XA01", 1},
    {"the last number a prefix holds",       WorkFolder::Inventory, {"SMIJ9998"},           "jane",   "smith",   "SMIJ9999", 2},
    // Characters outside the Basic Multilingual Plane take two UTF-16 units each.
    {"an emoji first name",                  WorkFolder::Inventory, {},                     "😀",     "smith",   "SMI😀01", 1},
    {"a last name of emoji",                 WorkFolder::Inventory, {},                     "jane",   "😀🎉🚀x", "😀🎉🚀J01", 1},
    {"emoji names, the prefix taken",        WorkFolder::Inventory, {"😀XX😀01"},           "😀",     "😀",      "😀XX😀02", 2},
    {"CJK outside the BMP",                  WorkFolder::Inventory, {},                     "𠀋",     "𠮷野家",  "𠮷野家𠀋01", 1},
};
// clang-format on

class AddCustomer : public ::testing::TestWithParam<AddCase> {};

TEST_P(AddCustomer, StoresTheTypedCustomerUnderANewNumber) {
    const AddCase& add = GetParam();
    CustomerClerk clerk(add.folder);
    storeCustomers(add.alreadyStored);
    const std::map<QString, QStringList> before = storedCustomers();
    CustomerInformation& form = clerk.form;

    clerk.typeCustomer({add.first, add.last, "12 elm street", "apt 1", "springfield", "il", "62701",
                        "2175550143"});
    clerk.click(form.pb_update);
    ASSERT_TRUE(clerk.program.recorder.messages.empty())
        << clerk.program.recorder.messages[0].text.toStdString();

    const QStringList expected = {add.number,
                                  QString(add.first).toUpper(),
                                  QString(add.last).toUpper(),
                                  "12 ELM STREET",
                                  "APT 1",
                                  "SPRINGFIELD",
                                  "IL",
                                  "62701",
                                  "217-555-0143"};
    std::map<QString, QStringList> after = storedCustomers();
    EXPECT_EQ(after[add.number], expected);
    after.erase(add.number);
    EXPECT_EQ(after, before) << "only the new customer is added";

    const std::vector<CustomerInformation::CustomerField> shown = form.customerFields();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].box->Text(), expected[int(i)]) << shown[i].name;
    }
    EXPECT_EQ(form.pb_update->Caption(), "&Update");
    EXPECT_TRUE(form.pb_update->isEnabled());
    EXPECT_FALSE(form.tf_customer_number->isEnabled()) << "the number is the stored one's";
    EXPECT_TRUE(clerk.program.menu("mnu_order_item").isEnabled());
    EXPECT_TRUE(clerk.program.menu("mnu_update").isEnabled());
    EXPECT_FALSE(clerk.program.menu("mnu_add").isEnabled());

    // The order form takes the customer from cidata's current record.
    const DataControl& cidata = clerk.program.main().cidata;
    EXPECT_EQ(currentNumber(cidata), add.number);
    EXPECT_EQ(cidata.recordset()->RecordCount(), add.selected);
}

INSTANTIATE_TEST_SUITE_P(Numbers, AddCustomer, ::testing::ValuesIn(kAdds), CaseName());

TEST(AddCustomerTwice, TheSecondSmithFollowsTheFirst) {
    CustomerClerk clerk(WorkFolder::Inventory);
    for (const char* first : {"jane", "john"}) {
        clerk.click(clerk.form.pb_clear);
        clerk.typeCustomer({first, "smith", "1 a st", "", "x", "il", "62701", "2175550143"});
        clerk.click(clerk.form.pb_update);
    }
    const std::map<QString, QStringList> stored = storedCustomers();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored.at("SMIJ01")[1], "JANE");
    EXPECT_EQ(stored.at("SMIJ02")[1], "JOHN");
    EXPECT_EQ(stored.at("SMIJ02")[4], "") << "an empty address 2 is stored as empty text";
}

class UpdateCustomer : public ::testing::Test {
protected:
    CustomerClerk clerk;
    CustomerInformation& form = clerk.form;
    DataControl& cidata = clerk.program.main().cidata;

    // The one customer stored as expected and current in cidata, everything else on file
    // as it was, and no message.
    void expectOnlyStored(const std::map<QString, QStringList>& before, const QString& number,
                          const QStringList& expected) {
        std::map<QString, QStringList> after = storedCustomers();
        EXPECT_EQ(after[number], expected);
        std::map<QString, QStringList> others = before;
        others.erase(number);
        after.erase(number);
        EXPECT_EQ(after, others);
        EXPECT_EQ(currentNumber(cidata), number);
        EXPECT_TRUE(clerk.program.recorder.messages.empty());
    }

    void select(const QString& last, int row) {
        CustomerSearch* search = clerk.search("", "", last);
        ASSERT_NE(search, nullptr);
        clerk.clickRow(*search->search_grid, row);
        clerk.click(search->pb_select);
    }
};

// The clerk's road: a name typed, Search, Select, the address changed, Update.
TEST_F(UpdateCustomer, SearchSelectChangeTheAddressUpdate) {
    const std::map<QString, QStringList> before = storedCustomers();
    select("smith", 2);
    ASSERT_EQ(form.tf_customer_number->Text(), "SMIJ02");

    clerk.retype(form.tf_address1, "9 new road");
    clerk.retype(form.tf_address2, "");
    clerk.click(form.pb_update);

    expectOnlyStored(before, "SMIJ02",
                     {"SMIJ02", "JOHN", "SMITH", "9 NEW ROAD", "", "SPRINGFIELD", "IL", "62704",
                      "217-555-0178"});
    EXPECT_EQ(form.tf_address1->Text(), "9 NEW ROAD");
    EXPECT_EQ(form.pb_update->Caption(), "&Update");
    EXPECT_TRUE(clerk.program.menu("mnu_order_item").isEnabled());
}

// After an add the form holds the new customer; the number box no longer takes a
// typed number, so a second Update writes to the new customer again.
TEST_F(UpdateCustomer, AfterAnAddUpdateWritesTheNewCustomerOnly) {
    clerk.typeCustomer({"mary", "doe", "5 pine st", "", "dover", "de", "19901", "3025550100"});
    clerk.click(form.pb_update);
    ASSERT_EQ(form.tf_customer_number->Text(), "DOEM01");
    const std::map<QString, QStringList> before = storedCustomers();

    clerk.retype(form.tf_customer_number, "garm01");
    clerk.retype(form.tf_city, "camden");
    clerk.click(form.pb_update);

    expectOnlyStored(
        before, "DOEM01",
        {"DOEM01", "MARY", "DOE", "5 PINE ST", "", "CAMDEN", "DE", "19901", "302-555-0100"});
    EXPECT_EQ(form.tf_customer_number->Text(), "DOEM01");
}

// A search again after a choice, then Cancel, leaves cidata on the chosen customer with
// all its fields; the chosen customer goes whole into its record.
TEST_F(UpdateCustomer, ACancelledSearchAfterAChoiceLeavesCidataOnTheChosenCustomer) {
    const std::map<QString, QStringList> before = storedCustomers();
    select("li", 1);
    ASSERT_EQ(form.tf_customer_number->Text(), "LIXA01");
    clerk.program.menu("mnu_search").trigger();
    CustomerSearch* again = forms.loaded<CustomerSearch>();
    ASSERT_NE(again, nullptr);
    clerk.click(again->pb_cancel);
    EXPECT_EQ(cidata.RecordSource, "SELECT * from cidb");
    EXPECT_EQ(cidata.recordset()->Fields("address_1").text(), "7 HARBOR ROAD");
    clerk.retype(form.tf_address1, "8 bay rd");
    clerk.retype(form.tf_address2, "unit 4");

    clerk.click(form.pb_update);

    expectOnlyStored(
        before, "LIXA01",
        {"LIXA01", "ANN", "LI", "8 BAY RD", "UNIT 4", "PORTLAND", "ME", "04101", "207-555-0112"});
}

// Stores a complete customer straight into the file. Each value is SQL, so that a field may
// hold what the program never writes itself.
void insertCustomer(const QStringList& sqlValues) {
    Database::open("olv.mdb")->execute(insertInto("cidb") + " VALUES (" + sqlValues.join(", ") +
                                       ")");
}

// Each field of the stored customer as its bytes, in hex.
QStringList storedBytes(const QString& number) {
    Statement row(Database::open("olv.mdb")->handle(),
                  "SELECT hex(customer_number), hex(first_name), hex(last_name), hex(address_1), "
                  "hex(ADDRESS_2), hex(city), hex(state), hex(zip_code), hex(PHONE_NUMBER) "
                  "FROM cidb WHERE customer_number = " +
                      quoteText(number));
    QStringList bytes;
    if (row.step()) {
        for (int i = 0; i < row.columnCount(); ++i) {
            bytes << row.column(i).text();
        }
        row.restart();
    }
    return bytes;
}

// The roads that store the customer on the form: "&Update", and the menu's "Order &Item",
// which stores it on the way.
enum class Store { Update, OrderItem };

void storeByRoad(CustomerClerk& clerk, Store road) {
    if (road == Store::Update) {
        clerk.click(clerk.form.pb_update);
    } else {
        clerk.program.menu("mnu_order_item").trigger();
    }
}

// SMIJ00001 is longer than the number box takes and begins as SMIJ0000 does: chosen, it
// is shown whole, and storing it writes to it alone, under its own number.
class LongStoredNumber : public ::testing::TestWithParam<Store> {};

TEST_P(LongStoredNumber, IsShownWholeAndStoredUnderItsOwnNumber) {
    CustomerClerk clerk(WorkFolder::Inventory);
    insertCustomer({"'SMIJ0000'", "'JANE'", "'SMITH'", "'12 ELM ST'", "''", "'SPRINGFIELD'", "'IL'",
                    "'62701'", "'217-555-0143'"});
    insertCustomer({"'SMIJ00001'", "'JOHN'", "'SMITH'", "'48 OAK AVE'", "''", "'SPRINGFIELD'",
                    "'IL'", "'62704'", "'217-555-0178'"});
    std::map<QString, QStringList> expected = storedCustomers();
    CustomerSearch* search = clerk.search("smij0000", "", "");
    ASSERT_NE(search, nullptr);
    ASSERT_EQ(gridColumn(*search->search_grid, 1), QStringList({"SMIJ0000", "SMIJ00001"}));
    clerk.clickRow(*search->search_grid, 2);
    clerk.click(search->pb_select);
    EXPECT_EQ(clerk.form.tf_customer_number->Text(), "SMIJ00001");

    clerk.retype(clerk.form.tf_city, "dover");
    storeByRoad(clerk, GetParam());

    EXPECT_TRUE(clerk.program.recorder.messages.empty());
    expected["SMIJ00001"][5] = "DOVER";
    EXPECT_EQ(storedCustomers(), expected);
    if (GetParam() == Store::OrderItem) {
        const OrderItem& order = clerk.orderForm();
        EXPECT_EQ(order.tf_customer_number->Text(), "SMIJ00001");
        EXPECT_EQ(order.tf_order_number->Text(), "SMIJ00001-01");
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, LongStoredNumber,
                         ::testing::Values(Store::Update, Store::OrderItem),
                         [](const ::testing::TestParamInfo<Store>& info) {
                             return info.param == Store::Update ? "Update" : "OrderItem";
                         });

// A stored customer whose address is longer than Qt keeps of an assigned text and whose
// second address line holds a byte that is not UTF-8. Stored again as it is shown, it is
// not written at all; with one field changed, that field alone is written.
struct StoredAsShown {
    const char* name;
    Store road;
    const char* phone;  // typed over the stored one; none: the form as chosen
};

void PrintTo(const StoredAsShown& c, std::ostream* out) {
    *out << c.name;
}

// clang-format off
const StoredAsShown kStoredAsShown[] = {
    {"Update unchanged",                    Store::Update,    nullptr},
    {"Order Item unchanged",                Store::OrderItem, nullptr},
    {"Update with a new phone",             Store::Update,    "2175550199"},
    {"Order Item with a new phone",         Store::OrderItem, "2175550199"},
};
// clang-format on

class CustomerStoredAsShown : public ::testing::TestWithParam<StoredAsShown> {};

TEST_P(CustomerStoredAsShown, WritesOnlyWhatTheClerkChanged) {
    const StoredAsShown& c = GetParam();
    CustomerClerk clerk(WorkFolder::Inventory);
    insertCustomer({"'SMIJ01'", "'JANE'", "'SMITH'",
                    "'12 ELM STREET ' || replace(hex(zeroblob(20000)), '0', 'A')",
                    "CAST(X'41505420FF' AS TEXT)", "'SPRINGFIELD'", "'IL'", "'62701'",
                    "'217-555-0143'"});
    QStringList expected = storedBytes("SMIJ01");
    ASSERT_EQ(expected.size(), 9);
    CustomerSearch* search = clerk.search("smij01", "", "");
    ASSERT_NE(search, nullptr);
    clerk.click(search->pb_select);
    EXPECT_EQ(clerk.form.tf_address1->Text().size(), 14 + 40000) << "the address shown whole";
    EXPECT_EQ(clerk.form.tf_address2->Text(), "APT \uFFFD");

    if (c.phone) {
        clerk.retype(clerk.form.tf_phone_number, c.phone);
        expected[8] = QString::fromLatin1(QByteArray("217-555-0199").toHex().toUpper());
    }
    storeByRoad(clerk, c.road);

    EXPECT_TRUE(clerk.program.recorder.messages.empty());
    EXPECT_EQ(storedBytes("SMIJ01"), expected);
    EXPECT_EQ(currentNumber(clerk.program.main().cidata), "SMIJ01");
}

INSTANTIATE_TEST_SUITE_P(Roads, CustomerStoredAsShown, ::testing::ValuesIn(kStoredAsShown),
                         CaseName());

// Roads on which "&Update" is enabled while the form shows no stored customer, or shows
// one under a number that is not its own: nothing is written, and the clerk is told why.
struct RefusedUpdate {
    const char* name;
    void (*road)(CustomerClerk& clerk);
    const char* why;  // the first line of the warning
};

void PrintTo(const RefusedUpdate& c, std::ostream* out) {
    *out << c.name;
}

void typeMary(CustomerClerk& clerk) {
    clerk.typeCustomer({"mary", "doe", "5 pine st", "", "dover", "de", "19901", "3025550100"});
}

const RefusedUpdate kRefusedUpdates[] = {
    {"another's number searched for, then Cancel",
     [](CustomerClerk& clerk) {
         clerk.search("garm01", "", "");
         clerk.click(forms.get<CustomerSearch>().pb_cancel);
         typeMary(clerk);
     },
     "This form does not show a stored customer, so nothing was stored."},
    {"a number not on file after a cancelled search",
     [](CustomerClerk& clerk) {
         clerk.search("smij", "", "");
         clerk.click(forms.get<CustomerSearch>().pb_cancel);
         clerk.retype(clerk.form.tf_customer_number, "smij09");
         typeMary(clerk);
     },
     "This form does not show a stored customer, so nothing was stored."},
    {"another's number put into the box of a chosen customer",
     [](CustomerClerk& clerk) {
         clerk.search("", "", "li");
         clerk.click(forms.get<CustomerSearch>().pb_select);
         clerk.form.tf_customer_number->setText("GARM01");
     },
     "Customer number GARM01 is not the number of the customer shown, LIXA01, so nothing was "
     "stored."},
};

class RefuseUpdate : public ::testing::TestWithParam<RefusedUpdate> {};

TEST_P(RefuseUpdate, WritesNothingAndSaysWhatToDo) {
    const RefusedUpdate& refused = GetParam();
    CustomerClerk clerk;
    const std::map<QString, QStringList> before = storedCustomers();
    refused.road(clerk);
    CustomerInformation& form = clerk.form;
    ASSERT_EQ(form.pb_update->Caption(), "&Update");
    ASSERT_TRUE(form.pb_update->isEnabled());
    const QStringList shown = shownFields(form);
    clerk.program.recorder.messages.clear();

    clerk.click(form.pb_update);

    EXPECT_EQ(storedCustomers(), before) << "GARM01 and every other row as they were";
    ASSERT_EQ(clerk.program.recorder.messages.size(), 1u);
    const RecordingServices::Message& message = clerk.program.recorder.messages[0];
    EXPECT_EQ(message.text.split("\r\n"),
              QStringList({refused.why,
                           "To add a new customer, press Clear and type it in; to "
                           "change a stored one, Search for it and Select it."}));
    EXPECT_EQ(message.style, 0x30);
    EXPECT_EQ(message.title, "Update Failure");
    EXPECT_EQ(shownFields(form), shown) << "the form as the clerk left it";
    EXPECT_EQ(form.pb_update->Caption(), "&Update");
}

INSTANTIATE_TEST_SUITE_P(Roads, RefuseUpdate, ::testing::ValuesIn(kRefusedUpdates), CaseName());

TEST_F(UpdateCustomer, ACustomerNoLongerOnFileIsReportedAndNothingIsWritten) {
    select("smith", 1);
    ASSERT_EQ(form.tf_customer_number->Text(), "SMIJ01");
    Database::open("olv.mdb")->execute("DELETE FROM cidb WHERE customer_number = 'SMIJ01'");
    const std::map<QString, QStringList> before = storedCustomers();

    clerk.click(form.pb_update);

    EXPECT_EQ(storedCustomers(), before);
    ASSERT_EQ(clerk.program.recorder.messages.size(), 1u);
    const RecordingServices::Message& message = clerk.program.recorder.messages[0];
    EXPECT_EQ(message.text, "Customer SMIJ01 is not on file; nothing was stored");
    EXPECT_EQ(message.style, 0x30);
    EXPECT_EQ(message.title, "Update Failure");
}

// A store the disk refuses writes nothing, leaves the form as the clerk typed it and in
// its mode, and the same click stores the customer once the disk has room again.
class FullDisk : public ::testing::Test {
protected:
    DiskFull disk;  // before the program opens olv.mdb
    CustomerClerk clerk;
    CustomerInformation& form = clerk.form;

    // Presses pb_update on a full disk; expects nothing stored and the form unchanged.
    void clickOnAFullDisk() {
        const QStringList typed = shownFields(form);
        const QString caption = form.pb_update->Caption();
        const bool numberEnabled = form.tf_customer_number->isEnabled();
        const std::map<QString, QStringList> before = storedCustomers();

        disk.fill();
        clerk.click(form.pb_update);
        disk.free();

        EXPECT_GT(disk.refusedWrites(), 0) << "the store never reached the disk";
        EXPECT_EQ(storedCustomers(), before);
        EXPECT_EQ(integrityOfTheFile(), "ok");
        ASSERT_EQ(clerk.program.recorder.messages.size(), 1u);
        const RecordingServices::Message& message = clerk.program.recorder.messages[0];
        EXPECT_EQ(
            message.text.split("\r\n").mid(0, 2),
            QStringList({"The customer was not stored: the disk is full, or the database "
                         "file has reached its size limit.",
                         "Nothing was written, and the form keeps what you typed: press " +
                             QString(caption).remove('&') + " again once that is put right."}));
        EXPECT_EQ(message.style, 0x10);
        EXPECT_EQ(message.title, "Update Failure");
        EXPECT_EQ(shownFields(form), typed);
        EXPECT_EQ(form.pb_update->Caption(), caption);
        EXPECT_EQ(form.tf_customer_number->isEnabled(), numberEnabled);
        EXPECT_TRUE(form.pb_update->isEnabled()) << "ready to be pressed again";
        clerk.program.recorder.messages.clear();
    }
};

TEST_F(FullDisk, AnAddStoresNothingAndSucceedsOnTheRetry) {
    clerk.typeCustomer(
        {"jane", "smith", "12 elm st", "", "springfield", "il", "62701", "2175550143"});
    clickOnAFullDisk();
    EXPECT_EQ(form.tf_customer_number->Text(), "");
    EXPECT_TRUE(clerk.program.menu("mnu_add").isEnabled());

    clerk.click(form.pb_update);

    EXPECT_TRUE(clerk.program.recorder.messages.empty());
    EXPECT_EQ(storedCustomers()["SMIJ03"],
              QStringList({"SMIJ03", "JANE", "SMITH", "12 ELM ST", "", "SPRINGFIELD", "IL", "62701",
                           "217-555-0143"}));
    EXPECT_EQ(form.pb_update->Caption(), "&Update");
}

TEST_F(FullDisk, AnUpdateChangesNothingAndSucceedsOnTheRetry) {
    CustomerSearch* search = clerk.search("", "", "smith");
    ASSERT_NE(search, nullptr);
    clerk.clickRow(*search->search_grid, 2);
    clerk.click(search->pb_select);
    clerk.retype(form.tf_address1, "9 new road");
    clickOnAFullDisk();

    clerk.click(form.pb_update);

    EXPECT_TRUE(clerk.program.recorder.messages.empty());
    EXPECT_EQ(storedCustomers()["SMIJ02"].value(3), "9 NEW ROAD");
}

// A file damaged under the running program: the Add cannot even look up the numbers of
// the prefix, and says so in words the clerk can act on.
TEST(DamagedFile, AnAddSaysTheFileIsDamagedAndKeepsTheForm) {
    CustomerClerk clerk;
    CustomerInformation& form = clerk.form;
    clerk.typeCustomer(
        {"jane", "smith", "12 elm st", "", "springfield", "il", "62701", "2175550143"});
    const QStringList typed = shownFields(form);
    damageTable("cidb");

    clerk.click(form.pb_update);

    ASSERT_EQ(clerk.program.recorder.messages.size(), 1u);
    const RecordingServices::Message& message = clerk.program.recorder.messages[0];
    EXPECT_EQ(message.text.split("\r\n").first(),
              "The customer was not stored: the database file is damaged.");
    EXPECT_EQ(message.style, 0x10);
    EXPECT_EQ(message.title, "Update Failure");
    EXPECT_EQ(shownFields(form), typed);
    EXPECT_EQ(form.pb_update->Caption(), "&Add");
    EXPECT_TRUE(form.tf_customer_number->isEnabled());
}

// "Order &Item" stores the customer first; when that fails no order is opened, even
// though cidata is still on the customer as it was before the change.
TEST_F(FullDisk, OrderItemOpensNoOrderWhenTheStoreFails) {
    CustomerSearch* search = clerk.search("", "", "smith");
    ASSERT_NE(search, nullptr);
    clerk.click(search->pb_select);
    clerk.retype(form.tf_address1, "9 new road");
    ASSERT_TRUE(clerk.program.menu("mnu_order_item").isEnabled());

    disk.fill();
    clerk.program.menu("mnu_order_item").trigger();
    disk.free();

    EXPECT_GT(disk.refusedWrites(), 0);
    EXPECT_EQ(forms.loaded<OrderItem>(), nullptr);
    EXPECT_EQ(forms.loaded<CustomerInformation>(), &form);
    ASSERT_EQ(clerk.program.recorder.messages.size(), 1u);
    EXPECT_EQ(clerk.program.recorder.messages[0].title, "Update Failure");
    EXPECT_EQ(form.tf_address1->Text(), "9 new road");
}

// Four digits fill the number box: a prefix with 9,999 customers takes no more, nor does one
// holding a number whose digits are too many to read.
TEST(AddCustomerNumbers, APrefixHoldingItsLastNumberOrBeyondIsFull) {
    for (const char* last : {"SMIJ9999", "SMIJ123456789012345678901"}) {
        SCOPED_TRACE(last);
        CustomerClerk clerk(WorkFolder::Inventory);
        storeCustomers({QLatin1String(last), "SMIJ01"});
        const std::map<QString, QStringList> before = storedCustomers();
        CustomerInformation& form = clerk.form;
        clerk.typeCustomer({"john", "smith", "1 a st", "", "x", "il", "62701", "2175550143"});
        const QStringList typed = shownFields(form);

        clerk.click(form.pb_update);

        EXPECT_EQ(storedCustomers(), before);
        ASSERT_EQ(clerk.program.recorder.messages.size(), 1u);
        const RecordingServices::Message& message = clerk.program.recorder.messages[0];
        EXPECT_EQ(message.text,
                  "Customer numbers starting with SMIJ are used up: there can be no "
                  "more than 9,999 of them.\r\nNothing was stored.");
        EXPECT_EQ(message.style, 0x30);
        EXPECT_EQ(message.title, "Update Failure");
        EXPECT_EQ(shownFields(form), typed);
        EXPECT_EQ(form.pb_update->Caption(), "&Add");
    }
}

// The menu's "&Add" and "&Update" are the button's: enabled when it would store, and
// then storing as it does.
TEST(CustomerMenu, AddStoresTheTypedCustomer) {
    CustomerClerk clerk;
    clerk.typeCustomer({"mary", "doe", "5 pine st", "", "dover", "de", "19901", "3025550100"});
    ASSERT_TRUE(clerk.program.menu("mnu_add").isEnabled());
    ASSERT_FALSE(clerk.program.menu("mnu_update").isEnabled());

    clerk.program.menu("mnu_add").trigger();

    EXPECT_EQ(storedCustomers()["DOEM01"].value(1), "MARY");
    EXPECT_EQ(clerk.form.pb_update->Caption(), "&Update");
    EXPECT_FALSE(clerk.program.menu("mnu_add").isEnabled());
    EXPECT_TRUE(clerk.program.menu("mnu_update").isEnabled());
}

TEST(CustomerMenu, UpdateStoresTheChosenCustomer) {
    CustomerClerk clerk;
    CustomerSearch* search = clerk.search("", "", "garcia");
    ASSERT_NE(search, nullptr);
    clerk.click(search->pb_select);
    clerk.retype(clerk.form.tf_city, "el paso");
    ASSERT_TRUE(clerk.program.menu("mnu_update").isEnabled());
    ASSERT_FALSE(clerk.program.menu("mnu_add").isEnabled());

    clerk.program.menu("mnu_update").trigger();

    EXPECT_EQ(storedCustomers()["GARM01"].value(5), "EL PASO");
    EXPECT_TRUE(clerk.program.recorder.messages.empty());
}

// The real limit a shell's "ulimit -f" sets: a write past it fails (SIGXFSZ must not end
// the program). Run in a child process, which may lower its own limit and raise it again.
int problemsOfAStoreUnderAFileSizeLimit() {
    int problems = 0;
    const auto check = [&problems](bool holds, const char* what) {
        if (!holds) {
            std::fprintf(stderr, "not so: %s\n", what);
            ++problems;
        }
    };
    CustomerClerk clerk;
    CustomerInformation& form = clerk.form;
    clerk.typeCustomer(
        {"jane", "smith", "12 elm st", "", "springfield", "il", "62701", "2175550143"});
    const QStringList typed = shownFields(form);
    const std::map<QString, QStringList> before = storedCustomers();

    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t unlimited = limit.rlim_cur;
    limit.rlim_cur = 1024;
    check(setrlimit(RLIMIT_FSIZE, &limit) == 0, "the limit is set");
    clerk.click(form.pb_update);
    limit.rlim_cur = unlimited;
    check(setrlimit(RLIMIT_FSIZE, &limit) == 0, "the limit is lifted");

    check(storedCustomers() == before, "no row is written");
    check(clerk.program.recorder.messages.size() == 1 &&
              clerk.program.recorder.messages[0].title == "Update Failure" &&
              clerk.program.recorder.messages[0].text.contains("size limit"),
          "an Update Failure box names the cause");
    check(shownFields(form) == typed && form.pb_update->Caption() == "&Add",
          "the form is as typed, in add mode");

    clerk.click(form.pb_update);
    check(storedCustomers()["SMIJ03"].value(3) == "12 ELM ST", "the retry stores the customer");
    return problems;
}

TEST(FileSizeLimit, AStoreRefusedByTheLimitLeavesNoRowAndSucceedsOnTheRetry) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // _Exit: the child ends without main's clean-up, whose leaks a sanitizer would report.
    EXPECT_EXIT(std::_Exit(problemsOfAStoreUnderAFileSizeLimit()), ::testing::ExitedWithCode(0),
                "");
}

}  // namespace
