/*
 * Drives the Order Status form through a simulated clerk and checks what it shows and that the
 * database stays as it was. A typical test opens the form, types part of an order number, runs the
 * search, picks a line in the result dialog and reads the form's grids back as strings. Table
 * snapshots taken before and after are compared to show that nothing was written. Some tests also
 * open the Ship Order form, because the grid layout, the way back from a search dialog and the
 * handling of very long orders are expected of both forms.
 */
#include <optional>

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "app/OLV.h"
#include "fulfilment/OrderSearch.h"
#include "fulfilment/ShipOrder.h"
#include "fulfilment/ShipStatus.h"
#include "fulfilment/StatusSearch.h"
#include "tests/fulfilment/FulfilmentClerk.h"
#include "tests/support/RecordingServices.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/Grid.h"
#include "ui/TextBox.h"

namespace {

// Constructing one reads all three tables at that moment, through the member initialisers. A named
// object therefore keeps an earlier state, and a bare Tables() in a later check is a fresh reading
// to compare with it.
struct Tables {
    std::vector<QStringList> cidb = tableSnapshot("cidb");
    std::vector<QStringList> indb = tableSnapshot("indb");
    std::vector<QStringList> ordb = tableSnapshot("ordb");
    bool operator==(const Tables&) const = default;
};

// A grid as its form lays it out: captions, widths and alignments, column by column.
struct Layout {
    // The control's object name, used to find the grid on the form and to label a failed check.
    const char* grid;
    QStringList captions;
    QList<int> widths;
    QList<int> alignments;
};

// Gathers the widths into a list so that a layout is compared in one check, which also fails when
// the grid has a column too many or too few.
QList<int> widthsOf(const Grid& grid) {
    QList<int> widths;
    for (int col = 0; col < grid.Cols(); ++col) {
        widths << grid.ColWidth(col);
    }
    return widths;
}

QList<int> alignmentsOf(const Grid& grid) {
    QList<int> alignments;
    for (int col = 0; col < grid.Cols(); ++col) {
        alignments << grid.ColAlignment(col);
    }
    return alignments;
}

// clang-format off
const Layout kLayouts[] = {
    {"customer_info_grid", {"First Name", "Last Name", "Address", "City", "State", "Zip"},
     {1500, 1500, 2060, 1030, 500, 700}, {0, 0, 0, 0, 2, 0}},
    {"order_info_grid", {"Cust. No.", "Confirm Code", "Status", "Order Total"},
     {1000, 1500, 1500, 1030}, {2, 2, 2, 2}},
    {"pick_list_grid", {"Item No.", "Item Name", "Qty", "Price", "Stock", "Loc'n"},
     {1000, 3000, 500, 1180, 750, 750}, {2, 0, 2, 2, 2, 2}},
};
// clang-format on

void expectDesignLayout(const OrderForm& form) {
    // Row 0 holds the captions. An empty grid still has two rows, the captions and one blank line,
    // so the row count alone doesn't tell whether an order is shown.
    for (const Layout& layout : kLayouts) {
        const Grid& grid = form.controlNamed<Grid>(QLatin1String(layout.grid));
        EXPECT_EQ(gridRow(grid, 0), layout.captions) << layout.grid;
        EXPECT_EQ(widthsOf(grid), layout.widths) << layout.grid;
        EXPECT_EQ(alignmentsOf(grid), layout.alignments) << layout.grid;
        EXPECT_EQ(grid.Rows(), 2) << layout.grid;
        EXPECT_EQ(gridRow(grid, 1).join(""), "") << layout.grid;
    }
    EXPECT_FALSE(form.order_info_grid->isEnabled());
    EXPECT_FALSE(form.customer_info_grid->isEnabled());
    EXPECT_TRUE(form.pick_list_grid->isEnabled());
}

TEST(OrderForms, BothLayOutTheirThreeGridsAlike) {
    FulfilmentClerk clerk;
    expectDesignLayout(clerk.openShipOrder());
    expectDesignLayout(clerk.openShipStatus());
}

TEST(OrderStatusForm, TheMenuShowsItCentredAndEmptyWithoutShipIt) {
    FulfilmentClerk clerk;
    ShipStatus& form = clerk.openShipStatus();
    EXPECT_EQ(form.Caption(), "Order Status");
    EXPECT_TRUE(form.Visible());
    const OLV& main = clerk.program.main();
    // Halving an odd difference leaves a fraction, for example 5001 / 2.0 = 2500.5, so a tolerance
    // of 1 accepts the whole number on either side.
    EXPECT_NEAR(form.Left(), (main.Width() - form.Width()) / 2.0, 1);
    EXPECT_NEAR(form.Top(), (main.Height() - form.Height()) / 2.0, 1);
    EXPECT_EQ(form.findChild<Button*>(QStringLiteral("pb_ship_it")), nullptr);
    EXPECT_FALSE(form.pb_clear->isEnabled());
    EXPECT_TRUE(form.pb_search->Default());
    EXPECT_EQ(form.pb_cancel->Caption(), "&Done");

    clerk.type(form.tf_order_number, "S");
    EXPECT_TRUE(form.pb_clear->isEnabled());
    // The key goes to the text box and not to the button, so the dialog opens only if Enter is
    // passed on to the default button.
    QTest::keyClick(form.tf_order_number, Qt::Key_Return);
    StatusSearch* search = forms.loaded<StatusSearch>();
    ASSERT_NE(search, nullptr) << "Enter runs Search";
    EXPECT_EQ(search->Caption(), "Order Status Search");
}

// Any status, confirmed or not; none listed means the search reports that none matches.
struct StatusCriteria {
    const char* name;
    const char* typed;
    QStringList listed;
};

// GoogleTest finds this overload by argument type and uses it to print a failing case by its name.
void PrintTo(const StatusCriteria& c, std::ostream* out) {
    *out << c.name;
}

// clang-format off
const StatusCriteria kStatusCriteria[] = {
    {"nothing typed lists every line",  "",      {"JOHR01-01", "JOHR01-01", "LIXA01-01", "O'NP01-01", "SMIJ01-01", "SMIJ01-01"}},
    {"part of a number",                "J01",   {"SMIJ01-01", "SMIJ01-01"}},
    {"an order never confirmed",        "lixa",  {"LIXA01-01"}},
    {"an apostrophe",                   "'",     {"O'NP01-01"}},
    {"a quote closing the text",        "x' OR 'a' LIKE 'a", {}},
    {"a number nobody has",             "ZZZZ",  {}},
    {"an unterminated bracket",         "[",     {}},
};
// clang-format on

class StatusSearchCriteria : public ::testing::TestWithParam<StatusCriteria> {};

// Matching is by substring and ignores case: "J01" is found in SMIJ01-01 but not in JOHR01-01,
// where other letters stand between the J and the 01, and "lixa" finds LIXA01-01. An order appears
// once for each of its lines, hence the repeated numbers in the expected lists.
TEST_P(StatusSearchCriteria, ListTheMatchingLinesWhateverTheirStatus) {
    const StatusCriteria& c = GetParam();
    FulfilmentClerk clerk;
    // Both the apostrophe case and the case that lists everything expect this line, so it has to
    // be stored before the search runs.
    storeLines({{"O'NP01-01", 3300}});
    ShipStatus& form = clerk.openShipStatus();
    OrderLineSearch* search = clerk.searchStatus(c.typed);
    const auto& messages = clerk.program.recorder.messages;
    if (c.listed.isEmpty()) {
        EXPECT_EQ(search, nullptr);
        // The fatal check keeps the lines below from indexing an empty list of messages.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "No orders meet search criteria");
        EXPECT_EQ(messages[0].style, 0x30);
        EXPECT_EQ(messages[0].title, "Search Failure");
        EXPECT_TRUE(form.Visible());
        // A failed search leaves the typed text in the box, so the clerk can correct it instead of
        // starting again.
        EXPECT_EQ(form.tf_order_number->Text(), c.typed);
        return;
    }
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(gridColumn(*search->search_grid, 1), c.listed);
}

INSTANTIATE_TEST_SUITE_P(Typed, StatusSearchCriteria, ::testing::ValuesIn(kStatusCriteria),
                         CaseName());

class LookingUpAnOrder : public ::testing::Test {
protected:
    FulfilmentClerk clerk;
    // Members are initialised in the order they are declared: the clerk must exist before it can
    // open the form, and the snapshot below is taken once the form is open. Moving these
    // declarations changes what the tests compare.
    ShipStatus& form = clerk.openShipStatus();
    const Tables before;
};

TEST_F(LookingUpAnOrder, SelectShowsAShippedOrderAndWritesNothing) {
    OrderLineSearch* search = clerk.searchStatus("SMIJ");
    ASSERT_NE(search, nullptr);
    // Both lines found belong to the same order. Picking one of them brings in the whole order,
    // which is why the pick list below is expected to hold two items.
    clerk.select(*search, 2);
    EXPECT_EQ(forms.loaded<StatusSearch>(), nullptr);
    EXPECT_EQ(clerk.program.main().mdiArea().activeSubWindow(), form.subWindow());
    EXPECT_EQ(form.tf_order_number->Text(), "SMIJ01-01");
    EXPECT_TRUE(form.pb_clear->isEnabled());
    // The status is compared with its three trailing blanks, since the grid shows the stored ten
    // characters untrimmed.
    EXPECT_EQ(gridRow(*form.order_info_grid, 1),
              QStringList({"SMIJ01", "154321", "SHIPPED   ", "$ 172.96"}));
    EXPECT_EQ(gridRow(*form.customer_info_grid, 1),
              QStringList({"JANE", "SMITH", "12 ELM STREET", "SPRINGFIELD", "IL", "62701"}));
    EXPECT_EQ(gridColumn(*form.pick_list_grid, 1), QStringList({"Garden Trowel", "Wheelbarrow"}));
    EXPECT_EQ(Tables(), before);
}

TEST_F(LookingUpAnOrder, AnOrderNeverConfirmedShowsNoStatus) {
    OrderLineSearch* search = clerk.searchStatus("LIXA");
    ASSERT_NE(search, nullptr);
    clerk.click(search->pb_select);
    // For such an order the confirm code and the total both read -1, and the total appears without
    // the dollar sign that a confirmed order's total has.
    EXPECT_EQ(gridRow(*form.order_info_grid, 1), QStringList({"LIXA01", "-1", "", "-1"}));
    EXPECT_EQ(gridRow(*form.pick_list_grid, 1),
              QStringList({"1350", "Tomato Seeds", "3", "1.25", "no value", "A4-10"}));
}

// Everything the clerk can do on the form and its search leaves the file as it was.
TEST_F(LookingUpAnOrder, NothingOnTheFormChangesTheDatabase) {
    OrderLineSearch* search = clerk.searchStatus("");
    ASSERT_NE(search, nullptr);
    clerk.select(*search, 3);
    // One row of the order grid and one column of the pick list stand for what is on show. They
    // are kept as plain strings, so later changes to the grids can't alter them.
    const std::vector<QStringList> shown = {gridRow(*form.order_info_grid, 1),
                                            gridColumn(*form.pick_list_grid, 0)};
    clerk.click(form.pb_clear);
    EXPECT_EQ(form.tf_order_number->Text(), "");
    EXPECT_FALSE(form.pb_clear->isEnabled());
    // The round brackets around the braced list keep its comma from being read as a separator
    // between macro arguments.
    EXPECT_EQ(std::vector<QStringList>(
                  {gridRow(*form.order_info_grid, 1), gridColumn(*form.pick_list_grid, 0)}),
              shown)
        << "Clear leaves the grids";
    // Selecting a line unloaded the earlier dialog, so the pointer has to be taken anew from each
    // search.
    search = clerk.searchStatus("JOHR");
    ASSERT_NE(search, nullptr);
    clerk.click(search->pb_cancel);
    // This covers the road without a dialog: a search that finds nothing gives back null.
    EXPECT_EQ(clerk.searchStatus("nope"), nullptr);
    search = clerk.searchStatus("01");
    ASSERT_NE(search, nullptr);
    clerk.select(*search, 1);
    clerk.click(form.pb_cancel);
    EXPECT_EQ(forms.loaded<ShipStatus>(), nullptr);
    EXPECT_EQ(Tables(), before);
}

TEST_F(LookingUpAnOrder, ASecondSelectStartsFromCleanGrids) {
    storeLines(
        {{"TSTA01-01", 1001}, {"TSTA01-01", 1002}, {"TSTA01-01", 1003}, {"TSTA01-01", 1012}});
    OrderLineSearch* search = clerk.searchStatus("TSTA");
    ASSERT_NE(search, nullptr);
    clerk.click(search->pb_select);
    // Four item lines narrow the sixth column from its design width of 750 to 600. The check is
    // fatal because the test proves nothing unless the width has changed before the second order
    // is selected.
    ASSERT_EQ(form.pick_list_grid->ColWidth(5), 600);
    search = clerk.searchStatus("LIXA");
    ASSERT_NE(search, nullptr);
    clerk.click(search->pb_select);
    // The second order has a single line. Any item left from the first would lengthen this list,
    // and a width that wasn't reset would still be 600.
    EXPECT_EQ(gridColumn(*form.pick_list_grid, 0), QStringList({"1350"}));
    EXPECT_EQ(form.pick_list_grid->ColWidth(5), 750);
}

// Whichever way a search dialog goes, the form it searches for comes back if it was hidden,
// active and as it was.
TEST(SearchDialogs, BringTheirHiddenFormBackWhicheverWayTheyGo) {
    enum class Way { Cancel, CloseBox, NothingFound };
    for (const bool statusForm : {false, true}) {
        for (const Way way : {Way::Cancel, Way::CloseBox, Way::NothingFound}) {
            const std::string road = (statusForm ? "status search, way " : "order search, way ") +
                                     std::to_string(static_cast<int>(way));
            // A new clerk for each pass gives it its own recorder, so the message count below
            // starts from zero each time.
            FulfilmentClerk clerk;
            // The two calls return different form types, and the conditional operator needs a
            // common one. Casting the first to the base lets the second convert to it, and the
            // reference still refers to the real form.
            OrderForm& form = statusForm ? static_cast<OrderForm&>(clerk.openShipStatus())
                                         : clerk.openShipOrder();
            const QString typed = way == Way::NothingFound ? "NOPE" : "JOHR";
            OrderLineSearch* search =
                statusForm ? clerk.searchStatus(typed) : clerk.searchOrders(typed);
            if (way == Way::NothingFound) {
                ASSERT_EQ(search, nullptr) << road;
                // The first search failed with the form in view and left one message. The handler
                // is now called directly because a hidden form offers no button to click, and its
                // message makes the second of the two expected.
                form.Hide();
                form.pb_search_Click();
                EXPECT_EQ(clerk.program.recorder.messages.size(), 2u) << road;
            } else {
                ASSERT_NE(search, nullptr) << road;
                // The form is hidden only after the dialog has opened, so being visible at the end
                // must come from the way the dialog was left.
                form.Hide();
                if (way == Way::CloseBox) {
                    search->subWindow()->close();
                } else {
                    clerk.click(search->pb_cancel);
                }
            }
            EXPECT_EQ(forms.byName(statusForm ? "StatusSearch" : "OrderSearch"), nullptr) << road;
            EXPECT_TRUE(form.Visible()) << road;
            EXPECT_EQ(clerk.program.main().mdiArea().activeSubWindow(), form.subWindow()) << road;
            EXPECT_EQ(form.tf_order_number->Text(), typed) << road;
            EXPECT_EQ(gridRow(*form.order_info_grid, 1).join(""), "") << road;
        }
    }
}

// A long list: the count of result lines does not stop at 32,767.
TEST(LongOrders, EveryLineOfAnOrderPastASixteenBitCountIsListedAndPicked) {
    FulfilmentClerk clerk;
    // Three more than 32,767, the largest signed sixteen-bit value. With the caption row the grids
    // must reach 32,771 rows.
    constexpr int kLines = 32770;
    std::vector<StoredLine> lines(kLines, StoredLine{"BIGO01-01", 1001});
    // The last line alone has a different item, so finding 4200 in the final row shows that the
    // list was read to its end and not merely given enough rows.
    lines.back().item = 4200;
    storeLines(lines);

    clerk.openShipOrder();
    OrderLineSearch* search = clerk.searchOrders("BIGO");
    ASSERT_NE(search, nullptr);
    // Fatal, because the next check reads the cell at row kLines, which exists only when the count
    // is right.
    ASSERT_EQ(search->search_grid->Rows(), kLines + 1);
    EXPECT_EQ(search->search_grid->TextMatrix(kLines, 1), "BIGO01-01");
    clerk.click(search->pb_select);
    const Grid& pick = *forms.get<ShipOrder>().pick_list_grid;
    ASSERT_EQ(pick.Rows(), kLines + 1);
    EXPECT_EQ(gridRow(pick, kLines),
              QStringList({"4200", "Step Ladder", "1", "79.99", "no value", "Y-02"}));

    // The same lines go through the status search as well, since its dialog is reached from a
    // different form.
    clerk.openShipStatus();
    search = clerk.searchStatus("BIGO");
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->search_grid->Rows(), kLines + 1);
}

}  // namespace
