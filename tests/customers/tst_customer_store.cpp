#include <map>
#include <string>

#include <gtest/gtest.h>

#include <QAction>

#include "app/OLV.h"
#include "customers/CustomerInformation.h"
#include "customers/CustomerSearch.h"
#include "data/Recordset.h"
#include "tests/customers/CustomerClerk.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/Grid.h"
#include "ui/RecordingServices.h"
#include "ui/TextBox.h"

namespace {

QString currentNumber(const DataControl& data) {
    return data.recordset()->Fields("customer_number").text();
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

    // Everything on file but the one customer, which must come out as expected.
    void expectOnlyChanged(const std::map<QString, QStringList>& before, const QString& number,
                           const QStringList& expected) {
        std::map<QString, QStringList> after = storedCustomers();
        EXPECT_EQ(after[number], expected);
        std::map<QString, QStringList> others = before;
        others.erase(number);
        after.erase(number);
        EXPECT_EQ(after, others);
    }
};

// The clerk's road: a name typed, Search, Select, the address changed, Update.
TEST_F(UpdateCustomer, SearchSelectChangeTheAddressUpdate) {
    const std::map<QString, QStringList> before = storedCustomers();
    CustomerSearch* search = clerk.search("", "", "smith");
    ASSERT_NE(search, nullptr);
    clerk.clickRow(*search->search_grid, 2);
    clerk.click(search->pb_select);
    ASSERT_EQ(form.tf_customer_number->Text(), "SMIJ02");

    clerk.retype(form.tf_address1, "9 new road");
    clerk.retype(form.tf_address2, "");
    clerk.click(form.pb_update);

    expectOnlyChanged(before, "SMIJ02",
                      {"SMIJ02", "JOHN", "SMITH", "9 NEW ROAD", "", "SPRINGFIELD", "IL", "62704",
                       "217-555-0178"});
    EXPECT_EQ(form.tf_address1->Text(), "9 NEW ROAD");
    EXPECT_EQ(currentNumber(cidata), "SMIJ02");
    EXPECT_EQ(form.pb_update->Caption(), "&Update");
    EXPECT_TRUE(clerk.program.menu("mnu_order_item").isEnabled());
    EXPECT_TRUE(clerk.program.recorder.messages.empty());
}

// After an add cidata holds only the new customer's prefix; a number typed over the
// new one is still written to its own record, never to the one that is current.
TEST_F(UpdateCustomer, ACustomerOutsideCidatasSelectionIsLookedUpInTheWholeTable) {
    clerk.typeCustomer({"mary", "doe", "5 pine st", "", "dover", "de", "19901", "3025550100"});
    clerk.click(form.pb_update);
    ASSERT_EQ(form.tf_customer_number->Text(), "DOEM01");
    const std::map<QString, QStringList> before = storedCustomers();

    clerk.retype(form.tf_customer_number, "garm01");
    clerk.click(form.pb_update);

    expectOnlyChanged(
        before, "GARM01",
        {"GARM01", "MARY", "DOE", "5 PINE ST", "", "DOVER", "DE", "19901", "302-555-0100"});
    EXPECT_EQ(form.tf_customer_number->Text(), "GARM01");
    EXPECT_EQ(currentNumber(cidata), "GARM01");
}

// A cancelled search leaves the form in update mode and cidata on the search's four
// fields; the clerk's typed customer still goes whole into its record.
TEST_F(UpdateCustomer, CidataHoldingTheSearchsFourFieldsStillGetsAllNine) {
    const std::map<QString, QStringList> before = storedCustomers();
    CustomerSearch* search = clerk.search("lixa01", "", "");
    ASSERT_NE(search, nullptr);
    clerk.click(search->pb_cancel);
    ASSERT_FALSE(cidata.recordset()->HasField("address_1"));

    clerk.typeCustomer({"ann", "li", "8 bay rd", "unit 4", "bath", "me", "04530", "2075550199"});
    clerk.click(form.pb_update);

    expectOnlyChanged(
        before, "LIXA01",
        {"LIXA01", "ANN", "LI", "8 BAY RD", "UNIT 4", "BATH", "ME", "04530", "207-555-0199"});
    EXPECT_EQ(currentNumber(cidata), "LIXA01");
    EXPECT_TRUE(clerk.program.recorder.messages.empty());
}

TEST_F(UpdateCustomer, ANumberNotOnFileIsReportedAndNothingIsWritten) {
    CustomerSearch* search = clerk.search("smij", "", "");
    ASSERT_NE(search, nullptr);
    clerk.click(search->pb_cancel);
    clerk.retype(form.tf_customer_number, "smij09");
    clerk.typeCustomer({"jo", "smith", "1 a st", "", "x", "il", "62701", "2175550143"});
    const std::map<QString, QStringList> before = storedCustomers();
    ASSERT_TRUE(form.pb_update->isEnabled());

    clerk.click(form.pb_update);

    EXPECT_EQ(storedCustomers(), before);
    ASSERT_EQ(clerk.program.recorder.messages.size(), 1u);
    const RecordingServices::Message& message = clerk.program.recorder.messages[0];
    EXPECT_EQ(message.text, "Customer SMIJ09 is not on file; nothing was stored");
    EXPECT_EQ(message.style, 0x30);
    EXPECT_EQ(message.title, "Update Failure");
    EXPECT_EQ(form.pb_update->Caption(), "&Update");
}

}  // namespace
