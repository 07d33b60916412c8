/*
 * Plays the clerk at the customer form: criteria are typed, a search is run, and the resulting
 * list, message boxes, form, menus and cidata are checked. CustomerClerk's search gives back the
 * open dialog, or null once the dialog has unloaded itself, so its result is checked before the
 * grid is read. Message boxes land in the recorder's list, which tells a silent outcome from a
 * reported one. The tests of choosing go on from the list: a row is clicked or left alone, Select
 * or Cancel is pressed, and the outcome is read from the form and from cidata's current record.
 */
#include <string>

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/OLV.h"
#include "customers/CustomerInformation.h"
#include "customers/CustomerSearch.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "tests/customers/CustomerClerk.h"
#include "tests/support/RecordingServices.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/Grid.h"
#include "ui/TextBox.h"

namespace {

// In the order the grid must list them, since the string lists are compared element by element.
// Other tests count on there being six.
const QStringList kAllDemoCustomers = {"GARM01", "JOHR01", "LIXA01", "O'NP01", "SMIJ01", "SMIJ02"};

// Criteria typed into the customer form and the customers listed for them; none listed
// means the search reports that none matches.
struct Criteria {
    const char* name;
    // An empty string sets no condition on its field; with all three empty, everyone is listed.
    const char* number;
    const char* first;
    const char* last;
    // Compared in order, so the numbers must be given as the grid sorts them. An empty list sends
    // the test down its no-match branch.
    QStringList listed;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside Criteria; without
// it a failing case would be printed as raw bytes.
void PrintTo(const Criteria& c, std::ostream* out) {
    *out << c.name;
}

// clang-format off
const Criteria kCriteria[] = {
    {"nothing typed lists everyone",      "",     "",   "",      kAllDemoCustomers},
    {"part of a last name",               "",     "",   "SMI",   {"SMIJ01", "SMIJ02"}},
    {"a last name in another case",       "",     "",   "sMi",   {"SMIJ01", "SMIJ02"}},
    {"part of a first name",              "",     "an", "",      {"LIXA01", "SMIJ01"}},
    {"part of the number",                "01",   "",   "",      {"GARM01", "JOHR01", "LIXA01", "O'NP01", "SMIJ01"}},
    {"all three must hold",               "smij", "jo", "smith", {"SMIJ02"}},
    {"a name nobody has",                 "",     "",   "zz",    {}},
    {"an apostrophe",                     "",     "",   "o'n",   {"O'NP01"}},
    {"an apostrophe alone",               "'",    "",   "",      {"O'NP01"}},
    {"two apostrophes are two",           "",     "",   "o''n",  {}},
    {"a quote closing the text",          "",     "",   "x' OR 'a' LIKE 'a", {}},
    {"percent is an ordinary character",  "",     "",   "%",     {}},
    {"underscore is an ordinary character", "",   "_",  "",      {}},
    {"a star matches any run",            "",     "",   "s*h",   {"SMIJ01", "SMIJ02"}},
    {"a question mark any character",     "",     "j?n", "",     {"SMIJ01"}},
    {"a list of characters",              "",     "",   "[gl]",  {"GARM01", "LIXA01", "O'NP01"}},
    {"an unterminated bracket",           "",     "",   "[",     {}},
    {"a bracket left open after text",    "",     "",   "smi[th", {}},
};
// clang-format on

class SearchCriteria : public ::testing::TestWithParam<Criteria> {};

// Each case takes one of two roads: no match means one warning and no dialog, a match means a
// filled grid and no message.
TEST_P(SearchCriteria, ListMatchingCustomersInNumberOrder) {
    const Criteria& criteria = GetParam();
    CustomerClerk clerk;
    CustomerSearch* search = clerk.search(criteria.number, criteria.first, criteria.last);
    const std::vector<RecordingServices::Message>& messages = clerk.program.recorder.messages;

    if (criteria.listed.isEmpty()) {
        EXPECT_EQ(search, nullptr) << "the dialog unloads itself";
        // Fatal on purpose: the lines below index messages[0], which must exist.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "No customers meet search criteria");
        EXPECT_EQ(messages[0].style, 0x30);
        EXPECT_EQ(messages[0].title, "Search Failure");
        // The customer form keeps the clerk's criteria and its mode.
        EXPECT_EQ(clerk.form.tf_last_name->Text(), criteria.last);
        EXPECT_EQ(clerk.form.pb_update->Caption(), "&Add");
        // The checks after this block dereference search, which is null on this road.
        return;
    }
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(messages.empty());
    // Column 1 holds the customer numbers, so this one comparison covers which customers are
    // listed, how many, and their order.
    EXPECT_EQ(gridColumn(*search->search_grid, 1), criteria.listed);
    // A successful search alone turns the button from "&Add" to "&Update", before any customer is
    // chosen; that is why its being disabled is checked as well.
    EXPECT_EQ(clerk.form.pb_update->Caption(), "&Update");
    // Criteria alone are no customer to store: neither the button nor the menu stores.
    EXPECT_FALSE(clerk.form.pb_update->isEnabled());
    EXPECT_FALSE(clerk.program.menu("mnu_update").isEnabled());
    EXPECT_FALSE(clerk.program.menu("mnu_add").isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Typed, SearchCriteria, ::testing::ValuesIn(kCriteria), CaseName());

TEST(CustomerSearchGrid, ShowsNumberNamesAndPhoneUnderCaptions) {
    CustomerClerk clerk;
    CustomerSearch* search = clerk.search("", "", "smith");
    ASSERT_NE(search, nullptr);
    const Grid& grid = *search->search_grid;
    // One caption row plus the two Smiths. The five columns are column 0 and the four captioned
    // ones read below.
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Cols(), 5);
    const QStringList captions = {grid.TextMatrix(0, 1), grid.TextMatrix(0, 2),
                                  grid.TextMatrix(0, 3), grid.TextMatrix(0, 4)};
    EXPECT_EQ(captions, QStringList({"Cust. No.", "Last Name", "First Name", "Phone No."}));
    EXPECT_EQ(gridColumn(grid, 2), QStringList({"SMITH", "SMITH"}));
    // JANE comes first because the rows follow the customer numbers: she is SMIJ01 and JOHN is
    // SMIJ02.
    EXPECT_EQ(gridColumn(grid, 3), QStringList({"JANE", "JOHN"}));
    EXPECT_EQ(gridColumn(grid, 4), QStringList({"217-555-0143", "217-555-0178"}));
    EXPECT_EQ(grid.ColAlignment(1), 2);
    EXPECT_EQ(grid.ColAlignment(2), 0);
}

// Pins both sides of the limit: "01" is part of five demo numbers (not of SMIJ02) and keeps the
// width at 1750, while no criteria list six and give 1600.
TEST(CustomerSearchGrid, TheFirstNameColumnNarrowsFromSixRowsOn) {
    struct {
        const char* number;
        int rows;
        int width;
    } const cases[] = {{"01", 5, 1750}, {"", 6, 1600}};
    for (const auto& c : cases) {
        // A new clerk for each case, so that a width set for one list cannot carry over into the
        // next.
        CustomerClerk clerk;
        CustomerSearch* search = clerk.search(c.number, "", "");
        ASSERT_NE(search, nullptr);
        const Grid& grid = *search->search_grid;
        // Row 0 holds the captions and is not counted as a customer.
        ASSERT_EQ(grid.Rows() - 1, c.rows);
        EXPECT_EQ(grid.ColWidth(3), c.width) << c.rows << " rows";
        // The last name column keeps its width in both cases; only the first name column gives
        // way.
        EXPECT_EQ(grid.ColWidth(2), 1750);
    }
}

// The first search lists six customers, enough to narrow the first name column; the second lists
// one, so neither the old rows nor the narrow width may remain.
TEST(CustomerSearchGrid, ASecondSearchReplacesTheList) {
    CustomerClerk clerk;
    ASSERT_NE(clerk.search("", "", ""), nullptr);
    CustomerSearch* search = clerk.search("", "", "li");
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(gridColumn(*search->search_grid, 1), QStringList({"LIXA01"}));
    EXPECT_EQ(search->search_grid->ColWidth(3), 1750);
}

// A signed 16-bit count ends at 32767, so 33000 added customers go past it.
TEST(CustomerSearchGrid, ListsMoreCustomersThanASixteenBitCountHolds) {
    CustomerClerk clerk;
    QStringList numbers;
    for (int i = 1; i <= 33000; ++i) {
        // Padding to five digits makes text order equal number order: 1 becomes ZZZZ00001 and
        // 33000 becomes ZZZZ33000. The ZZZZ prefix puts them all after the demo customers.
        numbers << QStringLiteral("ZZZZ%1").arg(i, 5, 10, QLatin1Char('0'));
    }
    storeCustomers(numbers);
    CustomerSearch* search = clerk.search("", "", "");
    // The streamed text is evaluated only when the assertion fails; at(0) then shows what the
    // program reported instead of a list.
    ASSERT_NE(search, nullptr) << clerk.program.recorder.messages.at(0).text.toStdString();
    const Grid& grid = *search->search_grid;
    ASSERT_EQ(grid.Rows(), 1 + 6 + 33000);
    // Row 0 is the captions and rows 1 to 6 are the demo customers, so the first added one is in
    // row 7.
    EXPECT_EQ(grid.TextMatrix(7, 1), "ZZZZ00001");
    EXPECT_EQ(grid.TextMatrix(grid.Rows() - 1, 1), "ZZZZ33000");
    EXPECT_EQ(grid.TextMatrix(grid.Rows() - 1, 2), "CUSTOMER");
}

TEST(CustomerSearchMenu, TheMenusSearchListsTheFormsCriteria) {
    CustomerClerk clerk;
    clerk.type(clerk.form.tf_first_name, "patrick");
    clerk.program.menu("mnu_search").trigger();
    // Triggering a menu action returns no dialog, so the open one is fetched from the form
    // registry.
    CustomerSearch* search = forms.loaded<CustomerSearch>();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(gridColumn(*search->search_grid, 1), QStringList({"O'NP01"}));
}

// The engine refused the typed pattern, so cidata still has the recordset it had; its
// record source must still say where that came from, or its next Refresh fails.
TEST(CustomerSearchFailure, ARejectedPatternLeavesCidataAsItWas) {
    CustomerClerk clerk;
    DataControl& cidata = clerk.program.main().cidata;
    // Taken before the search, as this is the source that belongs to the recordset cidata already
    // holds.
    const QString before = cidata.RecordSource;
    ASSERT_EQ(clerk.search("", "", "[x"), nullptr);
    EXPECT_EQ(cidata.RecordSource, before);
    EXPECT_NO_THROW(cidata.Refresh());
    // All six demo customers: the refresh ran the earlier source, not one narrowed by the refused
    // pattern.
    EXPECT_EQ(cidata.recordset()->RecordCount(), 6);
}

// A file damaged while the program runs: the search says it could not read the customers,
// never that none matches.
TEST(CustomerSearchFailure, AnEngineErrorIsReportedAsSuchNotAsNoCustomers) {
    CustomerClerk clerk;
    DataControl& cidata = clerk.program.main().cidata;
    const QString before = cidata.RecordSource;
    // Done after the clerk's program has started, so that the search is what meets the damage.
    damageTable("cidb");

    EXPECT_EQ(clerk.search("", "", "smith"), nullptr) << "the dialog unloads itself";

    const std::vector<RecordingServices::Message>& messages = clerk.program.recorder.messages;
    ASSERT_EQ(messages.size(), 1u);
    // Only the first line of the box is fixed here; any further lines are left open.
    EXPECT_EQ(messages[0].text.split("\r\n").first(),
              "The customers could not be searched: the database file is damaged.");
    // The title is the same as when nobody matches, so the text and this style (0x10 here, 0x30
    // there) are what set the two reports apart.
    EXPECT_EQ(messages[0].style, 0x10);
    EXPECT_EQ(messages[0].title, "Search Failure");
    EXPECT_EQ(clerk.form.tf_last_name->Text(), "smith");
    EXPECT_EQ(clerk.form.pb_update->Caption(), "&Add");
    EXPECT_EQ(cidata.RecordSource, before);
}

class CustomerSearchChoice : public ::testing::Test {
protected:
    CustomerClerk clerk;
    // Refers into clerk, so clerk must stay declared above it: members are initialised in the
    // order of their declaration.
    CustomerInformation& form = clerk.form;
};

TEST_F(CustomerSearchChoice, SelectLoadsTheChosenRowsCustomerForUpdate) {
    CustomerSearch* search = clerk.search("", "", "smith");
    ASSERT_NE(search, nullptr);
    // Row 0 is the captions, so row 2 is the second Smith, SMIJ02.
    clerk.clickRow(*search->search_grid, 2);
    // The dialog unloads during this click, so search is not used again below.
    clerk.click(search->pb_select);

    QStringList shown;
    for (const CustomerInformation::CustomerField& field : form.customerFields()) {
        shown << field.box->Text();
    }
    // The form must show every stored field in the file's order, including the address, which the
    // grid has no captioned column for.
    EXPECT_EQ(shown, storedCustomers().at("SMIJ02"));
    EXPECT_EQ(forms.loaded<CustomerSearch>(), nullptr);
    EXPECT_TRUE(form.Visible());
    EXPECT_FALSE(form.tf_customer_number->isEnabled());
    // The button is disabled once a customer is chosen, while the menu's search stays enabled, as
    // checked below.
    EXPECT_FALSE(form.pb_search->isEnabled());
    EXPECT_TRUE(form.pb_place_order->Default());
    EXPECT_FALSE(form.pb_search->Default());
    EXPECT_EQ(form.pb_update->Caption(), "&Update");
    EXPECT_TRUE(clerk.program.menu("mnu_order_item").isEnabled());
    EXPECT_TRUE(clerk.program.menu("mnu_search").isEnabled());

    const DataControl& cidata = clerk.program.main().cidata;
    // cidata is back on the whole table rather than on the search's selection, with the chosen
    // customer as its current record.
    EXPECT_EQ(cidata.RecordSource, "SELECT * from cidb");
    EXPECT_EQ(cidata.recordset()->Fields("customer_number").text(), "SMIJ02");
    EXPECT_EQ(cidata.recordset()->Fields("ADDRESS_2").text(), "APT 3B");
}

// A freshly made list already has its first customer as the current row, here SMIJ01, so Select
// needs no click before it.
TEST_F(CustomerSearchChoice, SelectWithoutAClickTakesTheFirstRow) {
    CustomerSearch* search = clerk.search("", "", "smith");
    ASSERT_NE(search, nullptr);
    clerk.click(search->pb_select);
    EXPECT_EQ(form.tf_customer_number->Text(), "SMIJ01");
    EXPECT_EQ(form.tf_first_name->Text(), "JANE");
}

// A number holding "%" and a digit is taken as it stands, never as a place for another text.
TEST_F(CustomerSearchChoice, SelectTakesANumberWithAPercentAndADigitAsItStands) {
    // QString::arg replaces markers such as %1, so a number put in by one call could have its own
    // "%1" replaced by the next. These numbers would show that as a wrong or missing customer.
    const QStringList numbers = {"%1XJ01", "%3XJ01", "%%2J01", "9%9J01"};
    storeCustomers(numbers, "PERCY", "CENT");
    for (const QString& number : numbers) {
        SCOPED_TRACE(number.toStdString());
        CustomerSearch* search = clerk.search(number, "", "");
        ASSERT_NE(search, nullptr);
        // Exactly one row also shows that the percent sign matched only itself, as all four
        // customers share the same names.
        ASSERT_EQ(gridColumn(*search->search_grid, 1), QStringList{number});
        clerk.click(search->pb_select);
        EXPECT_EQ(form.tf_customer_number->Text(), number);
        EXPECT_EQ(form.tf_last_name->Text(), "CENT");
        EXPECT_EQ(clerk.program.main().cidata.recordset()->Fields("customer_number").text(),
                  number);
        // Choosing a customer disables the number box and the Search button; Clear makes the form
        // ready for the next number.
        clerk.click(form.pb_clear);
    }
    EXPECT_TRUE(clerk.program.recorder.messages.empty());
}

// Unlike Select, Cancel leaves the number box and the Search button enabled, since no customer was
// taken; the caption still stays at "&Update".
TEST_F(CustomerSearchChoice, CancelKeepsTheCriteriaInUpdateMode) {
    CustomerSearch* search = clerk.search("", "jo", "smi");
    ASSERT_NE(search, nullptr);
    clerk.click(search->pb_cancel);
    EXPECT_EQ(forms.loaded<CustomerSearch>(), nullptr);
    EXPECT_EQ(form.tf_first_name->Text(), "jo");
    EXPECT_EQ(form.tf_last_name->Text(), "smi");
    EXPECT_EQ(form.tf_customer_number->Text(), "");
    EXPECT_EQ(form.pb_update->Caption(), "&Update");
    EXPECT_TRUE(form.tf_customer_number->isEnabled());
    EXPECT_TRUE(form.pb_search->isEnabled());
    EXPECT_TRUE(form.Visible());
}

// A listed customer that Select cannot find as listed: the clerk is told, the form and
// cidata stay as they were, and the list stays open for another choice.
struct GoneCustomer {
    const char* name;
    const char* beforeSearch;  // SQL run on the file before the search, if any
    const char* afterSearch;   // and once the list is made
    const char* listed;        // the number as the list shows it
};

void PrintTo(const GoneCustomer& c, std::ostream* out) {
    *out << c.name;
}

// clang-format off
const GoneCustomer kGoneCustomers[] = {
    {"removed by another program", nullptr,
     "DELETE FROM cidb WHERE customer_number = 'SMIJ02'",                          "SMIJ02"},
    {"a number that is not UTF-8",
     "INSERT INTO cidb VALUES (CAST(X'534D494AFF3031' AS TEXT), 'JUNE', 'SMITH', '1 A ST', '', "
     "'DOVER', 'DE', '19901', '302-555-0100')", nullptr,                            "SMIJ\uFFFD01"},
};
// clang-format on

class GoneFromTheList : public ::testing::TestWithParam<GoneCustomer> {};

// The listed number must fail to find its record in both cases. In the second, the stored byte FF
// is shown as U+FFFD, and that character encodes as EF BF BD, so the shown text no longer equals
// the stored number.
TEST_P(GoneFromTheList, SelectSaysSoAndTakesNoOtherCustomer) {
    const GoneCustomer& gone = GetParam();
    CustomerClerk clerk;
    CustomerInformation& form = clerk.form;
    // Reads the boxes anew at each call, so the same lambda gives the state before and after
    // Select.
    const auto shown = [&form] {
        QStringList texts;
        for (const CustomerInformation::CustomerField& field : form.customerFields()) {
            texts << field.box->Text();
        }
        return texts;
    };
    if (gone.beforeSearch) {
        Database::open("olv.mdb")->execute(gone.beforeSearch);
    }
    CustomerSearch* search = clerk.search("", "", "smith");
    ASSERT_NE(search, nullptr);
    if (gone.afterSearch) {
        Database::open("olv.mdb")->execute(gone.afterSearch);
    }
    // Taken after both SQL statements, so the comparison at the end covers Select alone and not
    // the test's own changes.
    const std::map<QString, QStringList> file = storedCustomers();
    const QStringList criteria = shown();
    const DataControl& cidata = clerk.program.main().cidata;
    const QString source = cidata.RecordSource;

    // The row is found by its text, so the test need not know where the odd number sorts.
    clerk.clickRowWith(*search->search_grid, QString::fromUtf8(gone.listed));
    clerk.click(search->pb_select);

    const std::vector<RecordingServices::Message>& messages = clerk.program.recorder.messages;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Customer " + QString::fromUtf8(gone.listed) +
                                    " is no longer on file; choose another");
    EXPECT_EQ(messages[0].style, 0x30);
    EXPECT_EQ(messages[0].title, "Customer Search");
    // The very same dialog, not a new one opened in its place; the second choice below relies on
    // its list.
    EXPECT_EQ(forms.loaded<CustomerSearch>(), search);
    EXPECT_EQ(shown(), criteria);
    EXPECT_TRUE(form.tf_customer_number->isEnabled());
    EXPECT_FALSE(clerk.program.menu("mnu_order_item").isEnabled());
    EXPECT_EQ(cidata.RecordSource, source);
    EXPECT_EQ(storedCustomers(), file);

    // Another row of the same list is still chosen as usual.
    clerk.clickRowWith(*search->search_grid, "SMIJ01");
    clerk.click(search->pb_select);
    EXPECT_EQ(form.tf_customer_number->Text(), "SMIJ01");
    EXPECT_EQ(form.tf_address1->Text(), "12 ELM STREET");
    EXPECT_EQ(forms.loaded<CustomerSearch>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Roads, GoneFromTheList, ::testing::ValuesIn(kGoneCustomers), CaseName());

TEST_F(CustomerSearchChoice, TheDialogStaysAboveTheCustomerFormWhenTheClerkGoesBackToIt) {
    CustomerSearch* search = clerk.search("", "", "smith");
    ASSERT_NE(search, nullptr);
    QMdiArea& area = clerk.program.main().mdiArea();
    ASSERT_EQ(area.activeSubWindow(), search->subWindow());
    // Activating a subwindow normally raises it, which would hide the dialog behind the form.
    area.setActiveSubWindow(form.subWindow());
    QCoreApplication::processEvents();  // Deactivate comes after the activation
    EXPECT_EQ(area.activeSubWindow(), form.subWindow());
    // StackingOrder runs from the bottom to the top, so the last entry is the topmost window: the
    // form is active, yet the dialog lies above it.
    EXPECT_EQ(area.subWindowList(QMdiArea::StackingOrder).last(), search->subWindow());
}

}  // namespace
