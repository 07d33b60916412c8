/*
 * Checks the form that ships an order: its place in the menu, its opening state, when Ship It can
 * be pressed and what pressing it writes. Most tests store order lines of their own, find them
 * through the search dialog, press a button and compare the outcome with what was recorded before.
 * For a shipped order the expected table is the earlier snapshot with just the status replaced, so
 * a change to another column or another order shows up too. The grids are compared separately,
 * since Ship It acts on the number in the box, which need not be the order on show.
 */
#include <optional>

#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

#include "app/OLV.h"
#include "data/Database.h"
#include "fulfilment/OrderSearch.h"
#include "fulfilment/ShipOrder.h"
#include "tests/fulfilment/FulfilmentClerk.h"
#include "tests/support/FileDamage.h"
#include "tests/support/RecordingServices.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/Frame.h"
#include "ui/Grid.h"
#include "ui/OptionButton.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"

namespace {

// Both values are padded with blanks to ten characters, as stored. Trimming them would break the
// exact comparisons made with them.
const QString kPending = QStringLiteral("PENDING   ");
const QString kShipped = QStringLiteral("SHIPPED   ");

// What the clerk sees of the three grids, row by row.
std::vector<QStringList> shownGrids(const ShipOrder& form) {
    // The rows of all three grids run on in one list, captions included. With two rows in the
    // order grid, index 0 is its captions, index 1 its data, and index 2 the captions of the
    // customer grid.
    std::vector<QStringList> rows;
    for (const Grid* grid : {form.order_info_grid, form.customer_info_grid, form.pick_list_grid}) {
        for (int row = 0; row < grid->Rows(); ++row) {
            rows.push_back(gridRow(*grid, row));
        }
    }
    return rows;
}

// ordb as it was, with the status of every line of one order replaced.
std::vector<QStringList> withStatus(std::vector<QStringList> rows, const QString& order,
                                    const QString& status) {
    // The list is searched for a whole entry and not for part of one, so TSTA01-02 is left alone
    // when TSTA01-01 is asked for. An apostrophe in the number goes in unchanged, which has to
    // agree with the way the snapshot writes it.
    const QString isTheOrder = QStringLiteral("order_number=text '%1'").arg(order);
    for (QStringList& row : rows) {
        if (row.contains(isTheOrder)) {
            for (QString& value : row) {
                if (value.startsWith(QLatin1String("status="))) {
                    value = QStringLiteral("status=text '%1'").arg(status);
                }
            }
        }
    }
    return rows;
}

// The tables are read when an object is constructed, so the place of a declaration in a test
// decides which state it holds.
struct Tables {
    std::vector<QStringList> cidb = tableSnapshot("cidb");
    std::vector<QStringList> indb = tableSnapshot("indb");
    std::vector<QStringList> ordb = tableSnapshot("ordb");
};

TEST(ShipOrderMenu, ShipOrderStandsBetweenOrderItemAndOrderStatusAndShowsTheForm) {
    FulfilmentClerk clerk;
    QMenu* order = clerk.program.main().findChild<QMenu*>(QStringLiteral("mnu_order"));
    ASSERT_NE(order, nullptr);
    QStringList items;
    for (const QAction* action : order->actions()) {
        items << action->objectName();
    }
    // Comparing the full list checks the order of the entries and also fails when one is added or
    // removed.
    EXPECT_EQ(items, QStringList({"mnu_order_item", "mnu_ship_order", "mnu_order_status"}));
    const QAction& ship = clerk.program.menu("mnu_ship_order");
    EXPECT_EQ(ship.text(), "&Ship Order");
    EXPECT_TRUE(ship.isEnabled());

    ShipOrder& form = clerk.openShipOrder();
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(clerk.program.main().mdiArea().activeSubWindow(), form.subWindow());
    EXPECT_TRUE(ship.isEnabled()) << "it stays enabled while the form is open";
}

TEST(ShipOrderForm, ShowsEmptyGridsWithShipItAndClearDisabledAndPendingChosen) {
    FulfilmentClerk clerk;
    ShipOrder& form = clerk.openShipOrder();
    EXPECT_EQ(form.Caption(), "Ship Order");
    const OLV& main = clerk.program.main();
    EXPECT_NEAR(form.Left(), (main.Width() - form.Width()) / 2.0, 1);
    // Centred on the main window's outer height, which puts its foot below the client
    // area: raised just enough to be seen whole.
    const int lowest = main.mdiArea().viewport()->height() - form.subWindow()->height();
    // Confirms that centring really would put the window too low here. Otherwise the next check
    // wouldn't be testing the raise.
    EXPECT_LT(lowest, twips::toPixelsY((main.Height() - form.Height()) / 2));
    EXPECT_EQ(form.subWindow()->y(), lowest);
    for (const Grid* grid : {form.order_info_grid, form.customer_info_grid, form.pick_list_grid}) {
        EXPECT_EQ(grid->Rows(), 2) << grid->objectName().toStdString();
        EXPECT_EQ(gridRow(*grid, 1).join(""), "");
    }
    EXPECT_FALSE(form.pb_ship_it->isEnabled());
    EXPECT_FALSE(form.pb_clear->isEnabled());
    EXPECT_TRUE(form.pb_search->Default());
    EXPECT_EQ(form.frm_status->Caption(), "Status");
    EXPECT_TRUE(form.rb_pending->Value());
    EXPECT_FALSE(form.rb_shipped->Value());
    EXPECT_FALSE(form.rb_all->Value());

    // Typing enables Clear only: the status cell is empty.
    clerk.type(form.tf_order_number, "J");
    EXPECT_TRUE(form.pb_clear->isEnabled());
    EXPECT_FALSE(form.pb_ship_it->isEnabled());
    // Enter runs Search: the pending lines whose number contains the text.
    QTest::keyClick(form.tf_order_number, Qt::Key_Return);
    OrderSearch* search = forms.loaded<OrderSearch>();
    ASSERT_NE(search, nullptr);
    // SMIJ01-01 contains a J as well, but it is shipped, so the choice of Pending keeps it out.
    EXPECT_EQ(gridColumn(*search->search_grid, 1), QStringList({"JOHR01-01", "JOHR01-01"}));
}

// The status cell decides Ship It; only the stored ten-character SHIPPED disables it.
struct StatusCase {
    const char* name;
    QString stored;
    bool shipItEnabled;
};

// Lets GoogleTest print a failing case by its name.
void PrintTo(const StatusCase& c, std::ostream* out) {
    *out << c.name;
}

class ShipItEnabled : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ShipItEnabled, ByTheStatusCellOfTheSelectedOrder) {
    const StatusCase& c = GetParam();
    FulfilmentClerk clerk;
    storeLines({{"TSTA01-01", 1001, 1, c.stored}});
    ShipOrder& form = clerk.openShipOrder();
    // All statuses are searched because the default choice lists pending lines only, and the
    // shipped case would never reach the form.
    OrderLineSearch* search = clerk.searchOrders("TSTA", "rb_all");
    ASSERT_NE(search, nullptr);
    clerk.select(*search);
    EXPECT_EQ(form.order_info_grid->TextMatrix(1, 2), c.stored);
    EXPECT_EQ(form.pb_ship_it->isEnabled(), c.shipItEnabled);
    EXPECT_TRUE(form.pb_search->isEnabled());
}

// The last case has the right word without its blanks: seven characters don't equal the stored
// ten, so the button stays enabled.
INSTANTIATE_TEST_SUITE_P(Statuses, ShipItEnabled,
                         ::testing::Values(StatusCase{"pending", kPending, true},
                                           StatusCase{"shipped as stored", kShipped, false},
                                           StatusCase{"the bare word", "SHIPPED", true}),
                         CaseName());

class ShippingAnOrder : public ::testing::Test {
protected:
    // An order of three lines, stored out of item order, one of them shipped already.
    void SetUp() override {
        // Runs after the members below are constructed, so the form is already open when these
        // lines are stored. The line shipped beforehand checks that a mixed order is handled, and
        // TSTA01-02 is a neighbour that must stay pending.
        storeLines({{"TSTA01-01", 3012, 2},
                    {"TSTA01-01", 1001, 1},
                    {"TSTA01-01", 2012, 4, kShipped},
                    {"TSTA01-02", 1002, 1}});
    }

    // Finds the order among the pending ones and selects it.
    void showOrder(const QString& number) {
        // The ASSERT macros return from the function they stand in, which is why this helper
        // returns void.
        OrderLineSearch* search = clerk.searchOrders(number);
        ASSERT_NE(search, nullptr);
        clerk.select(*search);
        ASSERT_EQ(form.tf_order_number->Text(), number);
    }

    FulfilmentClerk clerk;
    ShipOrder& form = clerk.openShipOrder();
};

TEST_F(ShippingAnOrder, WritesOnlyTheStatusOfEveryLineOfTheOrder) {
    showOrder("TSTA01-01");
    // Read after the order is on show, so the comparison covers the click alone.
    const Tables before;
    ASSERT_TRUE(form.pb_ship_it->isEnabled());
    clerk.click(form.pb_ship_it);

    const Tables after;
    EXPECT_EQ(after.cidb, before.cidb);
    EXPECT_EQ(after.indb, before.indb);
    // Because whole rows are compared, the neighbour order and every column other than status must
    // be unchanged too.
    EXPECT_EQ(after.ordb, withStatus(before.ordb, "TSTA01-01", kShipped));
    EXPECT_TRUE(clerk.program.recorder.messages.empty());

    // The cell gets the bare word while the table gets the padded one. The two differ until the
    // order is selected again.
    EXPECT_EQ(form.order_info_grid->TextMatrix(1, 2), "SHIPPED");
    EXPECT_FALSE(form.pb_ship_it->isEnabled());
    EXPECT_TRUE(form.pb_search->Default());
    // Enter searches again: no line of the order is pending any more.
    QTest::keyClick(form.tf_order_number, Qt::Key_Return);
    ASSERT_EQ(clerk.program.recorder.messages.size(), 1u);
    EXPECT_EQ(clerk.program.recorder.messages[0].text, "No orders meet search criteria");
}

TEST_F(ShippingAnOrder, TheNextChangeOfTheBoxEnablesShipItForTheBareWord) {
    showOrder("TSTA01-01");
    clerk.click(form.pb_ship_it);
    ASSERT_FALSE(form.pb_ship_it->isEnabled());
    // Any change of the text makes the form judge the status cell again. The cell now holds the
    // bare word, which doesn't equal the padded value, so Ship It comes back.
    clerk.type(form.tf_order_number, " ");
    EXPECT_TRUE(form.pb_ship_it->isEnabled());
}

TEST_F(ShippingAnOrder, ShipsTheOrderWhoseNumberIsInTheBox) {
    showOrder("TSTA01-01");
    const std::vector<QStringList> grids = shownGrids(form);
    const Tables before;
    clerk.retype(form.tf_order_number, "TSTA01-02");
    clerk.click(form.pb_ship_it);
    EXPECT_EQ(tableSnapshot("ordb"), withStatus(before.ordb, "TSTA01-02", kShipped));
    std::vector<QStringList> expected = grids;
    // Index 1 is the data row of the order grid and 2 its status column. This cell changes
    // although the order it describes was not the one shipped.
    expected[1][2] = "SHIPPED";
    EXPECT_EQ(shownGrids(form), expected) << "the grids keep the order shown";
}

TEST_F(ShippingAnOrder, ANumberWithoutLinesChangesNothingAndSaysNothing) {
    showOrder("TSTA01-01");
    const Tables before;
    // Each number comes close to matching: the start of a real one, a real one with a trailing
    // blank, a quote that would widen a query, and a wildcard. None may ship a line, so the number
    // has to match exactly and as plain text.
    for (const char* number : {"NOPE01-01", "TSTA01-0", "TSTA01-01 ", "x' OR 'a'='a", "*"}) {
        clerk.retype(form.tf_order_number, number);
        const std::vector<QStringList> grids = shownGrids(form);
        ASSERT_TRUE(form.pb_ship_it->isEnabled()) << number;
        clerk.click(form.pb_ship_it);
        EXPECT_EQ(shownGrids(form), grids) << number;
        EXPECT_TRUE(form.pb_ship_it->isEnabled()) << number;
        EXPECT_EQ(form.tf_order_number->Text(), number);
    }
    const Tables after;
    EXPECT_EQ(after.ordb, before.ordb);
    EXPECT_EQ(after.cidb, before.cidb);
    EXPECT_TRUE(clerk.program.recorder.messages.empty());
}

TEST_F(ShippingAnOrder, ANumberWithAQuoteIsShippedAsWritten) {
    // Two lines are added to those from SetUp, so the quoted number has to work in the search and
    // then again for every line written.
    storeLines({{"O'NP01-01", 3300, 1}, {"O'NP01-01", 4012, 1}});
    showOrder("O'NP01-01");
    const Tables before;
    clerk.click(form.pb_ship_it);
    EXPECT_EQ(tableSnapshot("ordb"), withStatus(before.ordb, "O'NP01-01", kShipped));
}

// The engine fails on the last line: the lines before it must not stay shipped.
TEST_F(ShippingAnOrder, AFailureOnOneLineLeavesEveryLineAsItWas) {
    showOrder("TSTA01-01");
    // Set up once the order is on show. Just the line with item 3012 is refused, so the other
    // pending line, 1001, could be written and would remain shipped if the lines were not written
    // as one unit.
    refuseWrites("UPDATE OF status ON ordb", "OLD.item_number = 3012");
    const Tables before;
    const std::vector<QStringList> grids = shownGrids(form);
    clerk.click(form.pb_ship_it);

    EXPECT_EQ(tableSnapshot("ordb"), before.ordb);
    ASSERT_EQ(clerk.program.recorder.messages.size(), 1u);
    const RecordingServices::Message& message = clerk.program.recorder.messages[0];
    // The message has to name the order and also pass on the engine's own reason.
    EXPECT_TRUE(message.text.contains("TSTA01-01")) << message.text.toStdString();
    EXPECT_TRUE(message.text.contains("disk is full")) << message.text.toStdString();
    EXPECT_EQ(message.style, 0x10);
    EXPECT_EQ(message.title, "Ship Failure");
    // The status cell must not say SHIPPED after a failure, and the button stays enabled so that
    // the clerk can try again.
    EXPECT_EQ(shownGrids(form), grids);
    EXPECT_TRUE(form.pb_ship_it->isEnabled());
}

TEST_F(ShippingAnOrder, ClearEmptiesTheBoxAndLeavesTheGrids) {
    showOrder("TSTA01-01");
    const std::vector<QStringList> grids = shownGrids(form);
    ASSERT_TRUE(form.pb_clear->isEnabled());
    clerk.click(form.pb_clear);
    EXPECT_EQ(form.tf_order_number->Text(), "");
    EXPECT_FALSE(form.pb_clear->isEnabled());
    EXPECT_EQ(shownGrids(form), grids);
}

TEST_F(ShippingAnOrder, DoneUnloadsAndTheNextShowingStartsEmpty) {
    showOrder("TSTA01-01");
    clerk.click(form.pb_cancel);
    // The form is unloaded from here on, so the fixture's reference is no longer used and the new
    // form is reached through its own.
    EXPECT_EQ(forms.loaded<ShipOrder>(), nullptr);
    ShipOrder& again = clerk.openShipOrder();
    EXPECT_EQ(again.tf_order_number->Text(), "");
    EXPECT_EQ(again.pick_list_grid->Rows(), 2);
    EXPECT_EQ(gridRow(*again.order_info_grid, 1).join(""), "");
    // A width changed for an earlier order must not carry over to the next form, which starts at
    // the design value.
    EXPECT_EQ(again.pick_list_grid->ColWidth(5), 750);
    EXPECT_FALSE(again.pb_ship_it->isEnabled());
    EXPECT_FALSE(again.pb_clear->isEnabled());
}

}  // namespace
