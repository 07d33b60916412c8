/*
 * Tests the order search from the typed number to the filled ship order form, with the
 * demonstration lines and extra ones written straight into ordb. One group checks which lines a
 * pattern and a status choice list and how the result grid is laid out; another checks that a
 * failed search leaves the main window's ordata control as it was. The rest follow Select: which
 * order fills the grids, and what happens when the listed order cannot be found. Each clerk starts
 * the program on its own demonstration data, so expected lists combine those lines with the ones a
 * test stores.
 */
#include <optional>

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/OLV.h"
#include "data/Database.h"
#include "fulfilment/OrderSearch.h"
#include "fulfilment/ShipOrder.h"
#include "fulfilment/ShipStatus.h"
#include "tests/fulfilment/FulfilmentClerk.h"
#include "tests/support/FileDamage.h"
#include "tests/support/RecordingServices.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/Grid.h"
#include "ui/Label.h"
#include "ui/TextBox.h"

namespace {

// The trailing blanks are part of the stored value, which is SHIPPED filled up to ten characters;
// the form shows it with them.
const QString kShipped = QStringLiteral("SHIPPED   ");

// What the number box and a status choice list, by order number; none listed means the
// search reports that none matches.
struct Criteria {
    // Printed by PrintTo when a case is reported.
    const char* name;
    const char* typed;
    // The name of the option button to click, as searchOrders expects it.
    const char* choice;
    // The status caption the dialog should show; it is not checked when nothing is listed.
    const char* word;
    // One entry for each order line, not for each order, so an order of two lines appears twice.
    QStringList listed;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Criteria; without it a failing case would be printed as raw bytes.
void PrintTo(const Criteria& c, std::ostream* out) {
    *out << c.name;
}

// The two JOHR01-01 lines come from the demonstration file, the other two from the lines the test
// stores.
const QStringList kPendingLines = {"JOHR01-01", "JOHR01-01", "O'NP01-01", "TSTA01-10"};

// clang-format off
const Criteria kCriteria[] = {
    {"nothing typed lists every pending line", "",      "rb_pending", "PENDING", kPendingLines},
    {"every shipped line",                     "",      "rb_shipped", "SHIPPED", {"SMIJ01-01", "SMIJ01-01", "TSTA01-02"}},
    {"all lists pending and shipped lines",    "",      "rb_all",     "ALL",     {"JOHR01-01", "JOHR01-01", "O'NP01-01", "SMIJ01-01", "SMIJ01-01", "TSTA01-02", "TSTA01-10"}},
    {"ten anywhere in the number",             "10",    "rb_all",     "ALL",     {"TSTA01-10"}},
    {"an order never confirmed",               "LIXA",  "rb_all",     "ALL",     {}},
    {"another case",                           "johr",  "rb_pending", "PENDING", {"JOHR01-01", "JOHR01-01"}},
    {"a pending order among the shipped",      "JOHR",  "rb_shipped", "SHIPPED", {}},
    {"an apostrophe",                          "'",     "rb_pending", "PENDING", {"O'NP01-01"}},
    {"two apostrophes are two",                "O''N",  "rb_pending", "PENDING", {}},
    {"a quote closing the text",               "x' OR 'a' LIKE 'a", "rb_all", "ALL", {}},
    {"a star keeps its meaning",               "T*10",  "rb_all",     "ALL",     {"TSTA01-10"}},
    {"an unterminated bracket",                "[",     "rb_all",     "ALL",     {}},
    {"percent is an ordinary character",       "%",     "rb_all",     "ALL",     {}},
};
// clang-format on

class OrderSearchCriteria : public ::testing::TestWithParam<Criteria> {};

// Runs one search for each row of kCriteria and takes one of two roads: an empty expected list
// demands the message and no dialog, any other demands the dialog and no message.
TEST_P(OrderSearchCriteria, ListTheMatchingLinesInOrderNumberOrder) {
    const Criteria& c = GetParam();
    FulfilmentClerk clerk;
    // TSTA01-10 is stored ahead of TSTA01-02, so a list in stored order would fail the "all" case.
    // TSTA01-03 has no status and must stay out of every list, even that of "all".
    storeLines({{"TSTA01-10", 1001},
                {"TSTA01-02", 2012, 1, kShipped},
                {"O'NP01-01", 3300},
                {"TSTA01-03", 1002, 1, std::nullopt}});
    ShipOrder& form = clerk.openShipOrder();
    OrderLineSearch* search = clerk.searchOrders(c.typed, c.choice);
    const auto& messages = clerk.program.recorder.messages;
    if (c.listed.isEmpty()) {
        EXPECT_EQ(search, nullptr) << "the dialog unloads itself";
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "No orders meet search criteria");
        EXPECT_EQ(messages[0].style, 0x30);
        EXPECT_EQ(messages[0].title, "Search Failure");
        // The number stays in the box, so the clerk can correct it instead of typing it again.
        EXPECT_EQ(form.tf_order_number->Text(), c.typed);
        EXPECT_TRUE(form.Visible());
        return;
    }
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(gridColumn(*search->search_grid, 1), c.listed);
    // The cast is sound because searchOrders looks the dialog up as an OrderSearch and only
    // returns it as the base type.
    EXPECT_EQ(static_cast<OrderSearch*>(search)->st_status->Caption(), c.word);
}

INSTANTIATE_TEST_SUITE_P(Typed, OrderSearchCriteria, ::testing::ValuesIn(kCriteria), CaseName());

// Pins the layout of the result grid. Row 0 holds the captions; column 0 is the narrow one and
// does not appear in what gridRow returns here, so the order number is column 1 and the item
// column 4.
TEST(OrderSearchGrid, ShowsEachLineUnderTheCaptions) {
    FulfilmentClerk clerk;
    clerk.openShipOrder();
    OrderLineSearch* search = clerk.searchOrders("", "rb_shipped");
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->Caption(), "Order Search");
    const Grid& grid = *search->search_grid;
    EXPECT_EQ(gridRow(grid, 0), QStringList({"Order No.", "First Name", "Last Name", "Item"}));
    EXPECT_EQ(gridRow(grid, 1), QStringList({"SMIJ01-01", "JANE", "SMITH", "Wheelbarrow"}));
    EXPECT_EQ(gridRow(grid, 2), QStringList({"SMIJ01-01", "JANE", "SMITH", "Garden Trowel"}));
    const QList<int> widths = {grid.ColWidth(0), grid.ColWidth(1), grid.ColWidth(2),
                               grid.ColWidth(3), grid.ColWidth(4)};
    EXPECT_EQ(widths, QList<int>({290, 1000, 1000, 1000, 3000}));
    const QList<int> alignments = {grid.ColAlignment(1), grid.ColAlignment(2), grid.ColAlignment(3),
                                   grid.ColAlignment(4)};
    EXPECT_EQ(alignments, QList<int>({2, 0, 0, 0}));
}

TEST(OrderSearchGrid, TheItemColumnNarrowsFromSixLinesOn) {
    // Five and six lines are the two sides of the limit. The clerk is built inside the loop so
    // that the second round does not also find the five lines of the first, which would make
    // eleven.
    for (const int lines : {5, 6}) {
        FulfilmentClerk clerk;
        const int items[] = {1001, 1002, 1003, 1012, 1020, 1110};
        std::vector<StoredLine> order;
        for (int i = 0; i < lines; ++i) {
            order.push_back({"TSTA01-01", items[i]});
        }
        storeLines(order);
        clerk.openShipOrder();
        OrderLineSearch* search = clerk.searchOrders("TSTA");
        ASSERT_NE(search, nullptr);
        // The caption row is taken off before comparing with the number of lines.
        ASSERT_EQ(search->search_grid->Rows() - 1, lines);
        // At six lines the item column gives up 150 of its 3000, while its neighbour keeps its
        // 1000.
        EXPECT_EQ(search->search_grid->ColWidth(4), lines == 6 ? 2850 : 3000) << lines;
        EXPECT_EQ(search->search_grid->ColWidth(3), 1000);
    }
}

// A search again while the dialog is open lists only the new lines, at the design width.
TEST(OrderSearchGrid, ASecondSearchReplacesTheList) {
    // The first search lists six lines and so narrows the item column. The second finds the two
    // JOHR01-01 lines, which makes three rows with the captions, and the width has to return from
    // 2850 to 3000; a dialog that only ever narrowed the column would fail here.
    FulfilmentClerk clerk;
    std::vector<StoredLine> order;
    for (int item : {1001, 1002, 1003, 1012, 1020, 1110}) {
        order.push_back({"TSTA01-01", item});
    }
    storeLines(order);
    clerk.openShipOrder();
    ASSERT_NE(clerk.searchOrders("TSTA"), nullptr);
    OrderLineSearch* search = clerk.searchOrders("JOHR");
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->search_grid->Rows(), 3);
    EXPECT_EQ(gridColumn(*search->search_grid, 4),
              QStringList({"Stoneware Mug", "Beeswax Candle"}));
    EXPECT_EQ(search->search_grid->ColWidth(4), 3000);
}

// The engine refused the typed pattern: ordata keeps the recordset and the source it had.
TEST(OrderSearchFailure, ARejectedPatternLeavesOrdataAsItWas) {
    FulfilmentClerk clerk;
    clerk.openShipOrder();
    DataControl& ordata = clerk.program.main().ordata;
    const QString before = ordata.RecordSource;
    // An opening bracket with text after it but no closing one is the pattern that gets refused.
    ASSERT_EQ(clerk.searchOrders("[x"), nullptr);
    EXPECT_EQ(ordata.RecordSource, before);
    // An unchanged RecordSource text alone would not show that the control still works, so the old
    // source is run once more.
    EXPECT_NO_THROW(ordata.Refresh());
    EXPECT_EQ(ordata.recordset()->RecordCount(), 5);
}

// A file damaged while the program runs: the search says it could not read the lines,
// never that none matches, and brings the ship order form back.
TEST(OrderSearchFailure, AnEngineErrorIsReportedAsSuchNotAsNoOrders) {
    FulfilmentClerk clerk;
    ShipOrder& form = clerk.openShipOrder();
    DataControl& ordata = clerk.program.main().ordata;
    // The source is noted and the form opened before the damage, so the search is the first step
    // to meet the damaged table.
    const QString before = ordata.RecordSource;
    damageTable("ordb");

    EXPECT_EQ(clerk.searchOrders("JOHR"), nullptr) << "the dialog unloads itself";

    const std::vector<RecordingServices::Message>& messages = clerk.program.recorder.messages;
    ASSERT_EQ(messages.size(), 1u);
    // Only the first line of the message is compared; whatever follows the line break is left
    // open.
    EXPECT_EQ(messages[0].text.split("\r\n").first(),
              "The orders could not be searched: the database file is damaged.");
    // The style differs from the 0x30 of the "No orders meet search criteria" message, so the two
    // outcomes cannot be mistaken for each other even under the same title.
    EXPECT_EQ(messages[0].style, 0x10);
    EXPECT_EQ(messages[0].title, "Search Failure");
    EXPECT_EQ(ordata.RecordSource, before);
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.tf_order_number->Text(), "JOHR");
}

class OrderSearchChoice : public ::testing::Test {
protected:
    // The clerk must be declared before form, because members are initialised in order of
    // declaration and form is obtained through it. The form is therefore open before a test stores
    // its lines, and the searches have to read them afresh.
    FulfilmentClerk clerk;
    ShipOrder& form = clerk.openShipOrder();
};

// Lines stored out of item order, each with its own address and total, so the grids show
// which line they were taken from.
TEST_F(OrderSearchChoice, SelectShowsTheOrderFromItsFirstLineInItemOrder) {
    // Quantity, address and total differ on each line. The stored order is 3012, 1001, 2012, 1330,
    // so the pick list must turn the quantities 2, 1, 4, 3 into 1, 3, 4, 2, and the customer and
    // order grids must show the address and total of item 1001, which was stored second.
    storeLines({{"TSTA01-01", 3012, 2, QStringLiteral("PENDING   "), "3 LAST ROAD", "$ 3.00"},
                {"TSTA01-01", 1001, 1, QStringLiteral("PENDING   "), "1 FIRST ROAD", "$ 1.00"},
                {"TSTA01-01", 2012, 4, QStringLiteral("PENDING   "), "2 MIDDLE ROAD", "$ 2.00"},
                {"TSTA01-01", 1330, 3, QStringLiteral("PENDING   "), "4 OTHER ROAD", "$ 4.00"}});
    OrderLineSearch* search = clerk.searchOrders("TSTA");
    ASSERT_NE(search, nullptr);
    // The chosen row only decides which order is shown; the expected address and total are those
    // of the lowest item number, whichever line was clicked.
    clerk.select(*search, 3);

    EXPECT_EQ(forms.loaded<OrderSearch>(), nullptr);
    EXPECT_EQ(form.tf_order_number->Text(), "TSTA01-01");
    EXPECT_EQ(gridRow(*form.customer_info_grid, 1),
              QStringList({"JANE", "SMITH", "1 FIRST ROAD", "SPRINGFIELD", "IL", "62701"}));
    // The number is computed inside storeLines, so the test reads it from the grid, checks its
    // length and then uses it to compare the whole row.
    const QString confirmation = form.order_info_grid->TextMatrix(1, 1);
    EXPECT_EQ(confirmation.size(), 6);
    EXPECT_EQ(gridRow(*form.order_info_grid, 1),
              QStringList({"TSTA01", confirmation, "PENDING   ", "$ 1.00"}));
    const Grid& pick = *form.pick_list_grid;
    ASSERT_EQ(pick.Rows(), 5);
    EXPECT_EQ(gridRow(pick, 1),
              QStringList({"1001", "Garden Trowel", "1", "8.95", "no value", "A1-01"}));
    EXPECT_EQ(gridColumn(pick, 0), QStringList({"1001", "1330", "2012", "3012"}));
    EXPECT_EQ(gridColumn(pick, 2), QStringList({"1", "3", "4", "2"}));
    EXPECT_EQ(gridColumn(pick, 4), QStringList(4, "no value"));
    // Four lines narrow the location column to 600; the tests below expect 750 for one or two
    // lines.
    EXPECT_EQ(pick.ColWidth(5), 600);
    EXPECT_TRUE(form.pb_ship_it->isEnabled());
    EXPECT_TRUE(form.pb_clear->isEnabled());
    EXPECT_EQ(clerk.program.main().mdiArea().activeSubWindow(), form.subWindow());
}

TEST_F(OrderSearchChoice, AShortPickListKeepsTheLocationWidth) {
    OrderLineSearch* search = clerk.searchOrders("JOHR");
    ASSERT_NE(search, nullptr);
    // No row is clicked first, so this also covers Select on the row the dialog starts with. Both
    // listed lines belong to JOHR01-01, so either leads to the same order.
    clerk.click(search->pb_select);
    EXPECT_EQ(form.tf_order_number->Text(), "JOHR01-01");
    EXPECT_EQ(gridColumn(*form.pick_list_grid, 5), QStringList({"K1-03", "H1-02"}));
    EXPECT_EQ(form.pick_list_grid->ColWidth(5), 750);
}

// Rows of the earlier order must not show under the new one.
TEST_F(OrderSearchChoice, ASecondSelectStartsFromCleanGrids) {
    // Four lines and then one: the pick list must shrink from five rows to two, captions included,
    // and its location column must widen again to 750.
    storeLines({{"TSTA01-01", 1001},
                {"TSTA01-01", 1002},
                {"TSTA01-01", 1003},
                {"TSTA01-01", 1012},
                {"TSTA01-02", 4200, 1, kShipped}});
    OrderLineSearch* search = clerk.searchOrders("TSTA01-01");
    ASSERT_NE(search, nullptr);
    clerk.select(*search);
    ASSERT_EQ(form.pick_list_grid->Rows(), 5);

    search = clerk.searchOrders("TSTA01-02", "rb_shipped");
    ASSERT_NE(search, nullptr);
    clerk.select(*search);
    EXPECT_EQ(form.pick_list_grid->Rows(), 2);
    EXPECT_EQ(gridRow(*form.pick_list_grid, 1),
              QStringList({"4200", "Step Ladder", "1", "79.99", "no value", "Y-02"}));
    EXPECT_EQ(form.pick_list_grid->ColWidth(5), 750);
    EXPECT_EQ(form.order_info_grid->TextMatrix(1, 2), kShipped);
    // A shipped order cannot be shipped again, so the button that the pending order enabled has to
    // be disabled by the second Select.
    EXPECT_FALSE(form.pb_ship_it->isEnabled());
}

// The chosen order's lines alone, not those of an order whose number differs in case.
TEST_F(OrderSearchChoice, SelectShowsTheChosenOrderNotOneNumberedAlikeInAnotherCase) {
    // The search ignores case, so "JOHR" lists this line beside the two of JOHR01-01, three in
    // all. Select has to compare exactly, or the pick list would hold those two items as well.
    storeLines({{"johr01-01", 1001, 1}});
    OrderLineSearch* search = clerk.searchOrders("JOHR");
    ASSERT_NE(search, nullptr);
    ASSERT_EQ(search->search_grid->Rows(), 1 + 3);
    clerk.clickRowWith(*search->search_grid, "johr01-01");
    clerk.click(search->pb_select);
    EXPECT_EQ(form.tf_order_number->Text(), "johr01-01");
    EXPECT_EQ(gridColumn(*form.pick_list_grid, 0), QStringList({"1001"}));
}

// A listed order that Select cannot find as listed, in the order search and in the order
// status search: the clerk is told, the form and the file stay as they were, and the list
// stays open for another choice.
struct GoneOrder {
    const char* name;
    // Chooses the form and its dialog: true for ShipStatus with StatusSearch, false for ShipOrder
    // with OrderSearch.
    bool statusForm;
    const char* beforeSearch;  // SQL run on the file before the search, if any
    const char* afterSearch;   // and once the list is made
    // Decoded with fromUtf8 before use, since it can hold the replacement character that stands in
    // the list for a byte that is not UTF-8.
    const char* listed;        // the order number as the list shows it
};

// Serves GoneOrder as the overload above serves Criteria.
void PrintTo(const GoneOrder& c, std::ostream* out) {
    *out << c.name;
}

// Run after the search, so the dialog still lists an order whose lines have left the table.
const char* const kRemoveJohr = "DELETE FROM ordb WHERE order_number = 'JOHR01-01'";
// A copy of a JOHR01-01 line whose number holds a byte that is not UTF-8.
const char* const kNotUtf8 =
    "INSERT INTO ordb SELECT * FROM ordb WHERE order_number = 'JOHR01-01' AND item_number = 2012;"
    "UPDATE ordb SET order_number = CAST(X'4A4F4852FF30312D3031' AS TEXT) "
    "WHERE rowid = last_insert_rowid()";

// clang-format off
const GoneOrder kGoneOrders[] = {
    {"removed, ship order",       false, nullptr,  kRemoveJohr, "JOHR01-01"},
    {"removed, order status",     true,  nullptr,  kRemoveJohr, "JOHR01-01"},
    {"not UTF-8, ship order",     false, kNotUtf8, nullptr,     "JOHR\uFFFD01-01"},
    {"not UTF-8, order status",   true,  kNotUtf8, nullptr,     "JOHR\uFFFD01-01"},
};
// clang-format on

class GoneFromTheList : public ::testing::TestWithParam<GoneOrder> {};

// Takes both forms down the same road through their common base OrderForm. The SQL before the
// search plants a number that cannot be matched as listed; the SQL after it removes an order
// already listed.
TEST_P(GoneFromTheList, SelectSaysSoAndShowsNothing) {
    const GoneOrder& gone = GetParam();
    FulfilmentClerk clerk;
    // The cast gives both arms of the conditional the type OrderForm&; the second arm then
    // converts to it by itself.
    OrderForm& form =
        gone.statusForm ? static_cast<OrderForm&>(clerk.openShipStatus()) : clerk.openShipOrder();
    if (gone.beforeSearch) {
        Database::open(QStringLiteral("olv.mdb"))->execute(gone.beforeSearch);
    }
    OrderLineSearch* search =
        gone.statusForm ? clerk.searchStatus("JOHR") : clerk.searchOrders("JOHR");
    ASSERT_NE(search, nullptr);
    if (gone.afterSearch) {
        Database::open(QStringLiteral("olv.mdb"))->execute(gone.afterSearch);
    }
    // Taken after both SQL steps, so the comparison at the end shows only what Select changed.
    const std::vector<QStringList> file = tableSnapshot("ordb");
    const QString listed = QString::fromUtf8(gone.listed);

    clerk.clickRowWith(*search->search_grid, listed);
    clerk.click(search->pb_select);

    const std::vector<RecordingServices::Message>& messages = clerk.program.recorder.messages;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Order " + listed + " is no longer on file; choose another");
    EXPECT_EQ(messages[0].style, 0x30);
    EXPECT_EQ(messages[0].title, gone.statusForm ? "Order Status Search" : "Order Search");
    // Comparing with the pointer from the search shows that it is the same dialog still open, not
    // a new one loaded in its place.
    EXPECT_EQ(forms.byName(gone.statusForm ? "StatusSearch" : "OrderSearch"), search)
        << "the dialog stays open";
    EXPECT_EQ(form.tf_order_number->Text(), "JOHR");
    // Row 1 is the first below the captions; joined to an empty text, it shows that no part of an
    // order was filled in before the message.
    EXPECT_EQ(gridRow(*form.customer_info_grid, 1).join(""), "");
    EXPECT_EQ(gridRow(*form.pick_list_grid, 1).join(""), "");
    EXPECT_EQ(tableSnapshot("ordb"), file);
}

INSTANTIATE_TEST_SUITE_P(Roads, GoneFromTheList, ::testing::ValuesIn(kGoneOrders), CaseName());

}  // namespace
