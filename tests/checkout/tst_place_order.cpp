/*
 * Checks what happens when the place order form loads: the lines of one order are listed and
 * summed, the totals are shown, and the same texts are stored in the lines of that order. Tests
 * store lines first, then open the form through the clerk, and read the table back. A null form
 * means that loading failed; the order form must then be visible again, with one message recorded.
 * Stored totals start as "-1", so that value afterwards proves that a line was not written.
 */
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>

#include "app/OLV.h"
#include "checkout/PlaceOrder.h"
#include "data/Database.h"
#include "ordering/OrderItem.h"
#include "tests/checkout/CheckoutClerk.h"
#include "tests/support/FileDamage.h"
#include "tests/support/RecordingServices.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/FormRegistry.h"
#include "ui/Grid.h"
#include "ui/MainWindow.h"
#include "ui/TextBox.h"

namespace {

// Both orders begin with LIXA01, which the form shows as the customer number, so selecting lines
// by customer instead of by order would be noticed.
const QString kOrder = QStringLiteral("LIXA01-01");
const QString kOtherOrder = QStringLiteral("LIXA01-02");

// Lines of an order and the texts expected for them. Tax is 4.5 % of the product total; shipping
// is 5 % but at least $ 4.50, and the two rules meet at $ 90.00. For three lamps at 10 that gives
// 30.00 + 1.35 + 4.50 = 35.85, and for 100.00 it gives 4.50 and 5.00, so 109.50 in total.
struct TotalsCase {
    const char* name;
    std::vector<StoredLine> lines;
    const char *productTotal, *tax, *shipping, *totalCost;
};

void PrintTo(const TotalsCase& c, std::ostream* out) {
    *out << c.name;
}

// clang-format off
const TotalsCase kTotals[] = {
    {"one line of three",      {{1001, "LAMP", 3, "10"}},                              "$ 30.00",    "$ 1.35",  "$ 4.50",  "$ 35.85"},
    {"two lines to a hundred", {{1001, "LAMP", 2, "25"}, {1002, "DESK", 1, "50"}},     "$ 100.00",   "$ 4.50",  "$ 5.00",  "$ 109.50"},
    {"fifty",                  {{1001, "LAMP", 1, "50"}},                              "$ 50.00",    "$ 2.25",  "$ 4.50",  "$ 56.75"},
    {"a thousand",             {{1001, "LAMP", 4, "250"}},                             "$ 1,000.00", "$ 45.00", "$ 50.00", "$ 1,095.00"},
    {"a cent below ninety",    {{1001, "LAMP", 1, "89.99"}},                           "$ 89.99",    "$ 4.05",  "$ 4.50",  "$ 98.54"},
    {"ninety",                 {{1001, "LAMP", 1, "89.99"}, {1002, "CLIP", 1, "0.01"}}, "$ 90.00",   "$ 4.05",  "$ 4.50",  "$ 98.55"},
    {"a cent above ninety",    {{1001, "LAMP", 1, "90.01"}},                           "$ 90.01",    "$ 4.05",  "$ 4.50",  "$ 98.56"},
    // 4.5 % of it is 7.38495: below the half cent.
    {"tax below a half cent",  {{1001, "LAMP", 1, "164.11"}},                          "$ 164.11",   "$ 7.38",  "$ 8.21",  "$ 179.70"},
};
// clang-format on

class Totals : public ::testing::TestWithParam<TotalsCase> {
protected:
    CheckoutClerk clerk;
};

// The second order is stored before the form loads, so an update that is not limited to one order
// number would overwrite its "-1" values. Comparing the line counts first keeps the loop from
// passing on an empty result.
TEST_P(Totals, AreShownAndStoredInEveryLineOfTheOrderOnly) {
    const TotalsCase& c = GetParam();
    clerk.storeOrder(kOrder, c.lines);
    clerk.storeOrder(kOtherOrder, {{1003, "BOOK", 1, "5"}});
    PlaceOrder* form = clerk.placeOrder(kOrder);
    ASSERT_NE(form, nullptr);

    EXPECT_EQ(form->tf_product_total->Text(), c.productTotal);
    EXPECT_EQ(form->tf_tax->Text(), c.tax);
    EXPECT_EQ(form->tf_shipping_and_handling->Text(), c.shipping);
    EXPECT_EQ(form->tf_total_cost->Text(), c.totalCost);
    const std::vector<LineFields> lines = storedLines(kOrder);
    ASSERT_EQ(lines.size(), c.lines.size());
    for (const LineFields& line : lines) {
        EXPECT_EQ(line.at("tax"), c.tax);
        EXPECT_EQ(line.at("SHIPPING"), c.shipping);
        EXPECT_EQ(line.at("total_cost"), c.totalCost);
    }
    const LineFields other = storedLines(kOtherOrder).at(0);
    EXPECT_EQ(other.at("tax"), "-1");
    EXPECT_EQ(other.at("SHIPPING"), "-1");
    EXPECT_EQ(other.at("total_cost"), "-1");
    EXPECT_TRUE(clerk.program.recorder.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(ProductTotals, Totals, ::testing::ValuesIn(kTotals), [](const auto& info) {
    std::string name = info.param.name;
    std::erase_if(name, [](char ch) { return !std::isalnum(ch); });
    return name;
});

class PlaceOrderForm : public ::testing::Test {
protected:
    CheckoutClerk clerk;
};

// Item i gets number 1000 + i, quantity i and price 1.5, so the total tells whether all lines were
// counted: three lines give 1.5 + 3 + 4.5 = 9.00.
std::vector<StoredLine> linesNumbered(int count) {
    std::vector<StoredLine> lines;
    // Stored in falling item numbers: the grid lists them rising.
    for (int i = count; i >= 1; --i) {
        lines.push_back({1000 + i, QStringLiteral("ITEM %1").arg(i), i, QStringLiteral("1.5")});
    }
    return lines;
}

TEST_F(PlaceOrderForm, ListsTheLinesByItemNumberUnderTheCaptions) {
    clerk.storeOrder(kOrder, linesNumbered(3));
    PlaceOrder* form = clerk.placeOrder(kOrder);
    ASSERT_NE(form, nullptr);
    const Grid& grid = *form->search_grid;
    ASSERT_EQ(grid.Rows(), 4);
    const QStringList captions = {"", "Part No.", "Item Name", "Qty.", "Unit Price"};
    for (int col = 1; col < 5; ++col) {
        EXPECT_EQ(grid.TextMatrix(0, col), captions[col]);
    }
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(grid.TextMatrix(row, 1), QString::number(1000 + row));
        EXPECT_EQ(grid.TextMatrix(row, 2), QStringLiteral("ITEM %1").arg(row));
        EXPECT_EQ(grid.TextMatrix(row, 3), QString::number(row));
        EXPECT_EQ(grid.TextMatrix(row, 4), "1.5");
    }
    const int widths[] = {290, 1000, 3000, 500, 1000};
    const int alignments[] = {0, 2, 0, 2, 2};
    for (int col = 0; col < 5; ++col) {
        EXPECT_EQ(grid.ColWidth(col), widths[col]) << "column " << col;
        // The entry for column 0 only keeps the array in step with the column numbers; its
        // alignment is not checked.
        if (col > 0) {
            EXPECT_EQ(grid.ColAlignment(col), alignments[col]) << "column " << col;
        }
    }
    // A quarter of the main window's free space on each side.
    const OLV& main = clerk.program.main();
    // The tolerance of one allows for rounding in the integer division.
    EXPECT_NEAR(form->Left(), (main.Width() - form->Width()) / 4, 1);
    EXPECT_NEAR(form->Top(), (main.Height() - form->Height()) / 4, 1);
    EXPECT_EQ(form->tf_product_total->Text(), "$ 9.00");
    EXPECT_EQ(form->tf_name->Text(), "ANN LI");
    EXPECT_EQ(form->tf_customer_number->Text(), "LIXA01");
    EXPECT_EQ(form->tf_order_number->Text(), kOrder);
    EXPECT_TRUE(form->tf_order_number->isReadOnly());
    // Only the payment type is open to the clerk at first, and it has the focus.
    EXPECT_EQ(QApplication::focusWidget(), form->cb_payment_type);
    EXPECT_TRUE(form->cb_payment_type->isEnabled());
    EXPECT_FALSE(form->tf_card_number->isEnabled());
    EXPECT_FALSE(form->tf_expiration_date->isEnabled());
    EXPECT_FALSE(form->pb_credit_check->isEnabled());
    EXPECT_TRUE(form->pb_credit_check->Default());
    EXPECT_FALSE(form->pb_thank_you->isEnabled());
    const QStringList types = {"AMEX", "MASTER CARD", "VISA", "DISCOVER"};
    ASSERT_EQ(form->cb_payment_type->ListCount(), types.size());
    for (int i = 0; i < types.size(); ++i) {
        EXPECT_EQ(form->cb_payment_type->List(i), types[i]);
    }
    EXPECT_FALSE(forms.get<OrderItem>().Visible());
}

// Uses no fixture, because each pass needs a clerk of its own: storing under the same number again
// adds lines to the order. Five lines keep the column at 3000, the sixth narrows it to 2850, and
// the caption makes one row more than there are lines.
TEST(PlaceOrderGrid, NarrowsTheItemNameColumnFromSixLines) {
    for (const int count : {5, 6}) {
        CheckoutClerk clerk;
        clerk.storeOrder(kOrder, linesNumbered(count));
        PlaceOrder* form = clerk.placeOrder(kOrder);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->search_grid->Rows(), count + 1);
        EXPECT_EQ(form->search_grid->ColWidth(2), count < 6 ? 3000 : 2850) << count << " lines";
    }
}

// The third order number is the first with its quote doubled, the way SQL writes a quote inside a
// string. It would be picked up if the number were escaped twice. The first order sums to 10 + 20
// = 30, hence $ 35.85.
TEST_F(PlaceOrderForm, AnOrderNumberWithAQuoteSelectsExactlyItsLines) {
    clerk.storeOrder(QStringLiteral("O'NP01-01"),
                     {{1001, "LAMP", 1, "10"}, {1002, "DESK", 1, "20"}});
    clerk.storeOrder(QStringLiteral("O'NP01-02"), {{1003, "BOOK", 1, "5"}});
    clerk.storeOrder(QStringLiteral("O''NP01-01"), {{1004, "PEN", 1, "1"}});
    PlaceOrder* form = clerk.placeOrder(QStringLiteral("O'NP01-01"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->search_grid->Rows(), 3);
    EXPECT_EQ(form->tf_product_total->Text(), "$ 30.00");
    for (const LineFields& line : storedLines()) {
        const bool mine = line.at("order_number") == "O'NP01-01";
        EXPECT_EQ(line.at("total_cost"), mine ? "$ 35.85" : "-1") << line.at("order_number");
    }
}

TEST_F(PlaceOrderForm, AnOrderWithoutLinesIsReportedAndTheOrderFormComesBack) {
    clerk.storeOrder(kOtherOrder, {{1003, "BOOK", 1, "5"}});
    // Its lines went after "Place Order" was enabled.
    clerk.orderItem(kOrder);
    // Asks the registry for the form directly, which starts the load that has to fail; loaded()
    // then shows that no form was left behind.
    forms.get<PlaceOrder>();
    EXPECT_EQ(forms.loaded<PlaceOrder>(), nullptr);
    const auto& messages = clerk.program.recorder.messages;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Order number not found");
    EXPECT_EQ(messages[0].style, MB_ICONERROR);
    EXPECT_EQ(messages[0].title, "Search Failure");
    EXPECT_TRUE(forms.get<OrderItem>().Visible());
    EXPECT_EQ(storedLines(kOtherOrder).at(0).at("tax"), "-1");
}

// Lines written before the refused one have to be taken back, so "-1" in all four shows that the
// update works as a whole. The message is compared only by its beginning, and printed in full if
// that differs.
TEST_F(PlaceOrderForm, TotalsThatCannotBeStoredInEveryLineAreStoredInNone) {
    clerk.storeOrder(kOrder, linesNumbered(4));
    // The write of the third line of four fails.
    refuseWrites("UPDATE ON ordb", "OLD.item_number = 1003");
    EXPECT_EQ(clerk.placeOrder(kOrder), nullptr);
    for (const LineFields& line : storedLines(kOrder)) {
        EXPECT_EQ(line.at("tax"), "-1") << line.at("item_number");
        EXPECT_EQ(line.at("total_cost"), "-1") << line.at("item_number");
    }
    const auto& messages = clerk.program.recorder.messages;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("The totals of order LIXA01-01 were not stored"))
        << messages[0].text;
    EXPECT_TRUE(forms.get<OrderItem>().Visible());
}

// One line without a price makes the whole sum unusable. The lamp line has a valid price of 10,
// yet it must keep its "-1" as well.
TEST_F(PlaceOrderForm, ALineWithoutAPriceIsReportedAndNothingIsStored) {
    clerk.storeOrder(kOrder, {{1001, "LAMP", 1, "10"}, {1002, "DESK", 1, "NULL"}});
    EXPECT_EQ(clerk.placeOrder(kOrder), nullptr);
    const auto& messages = clerk.program.recorder.messages;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("The totals of order LIXA01-01 were not stored"))
        << messages[0].text;
    for (const LineFields& line : storedLines(kOrder)) {
        EXPECT_EQ(line.at("total_cost"), "-1") << line.at("item_number");
    }
    EXPECT_TRUE(forms.get<OrderItem>().Visible());
}

// Closing the window must unload the form and show the order form again. The totals written while
// loading stay in the table: 50 + 2.25 + 4.50 = 56.75.
TEST_F(PlaceOrderForm, ClosingTheFormGoesBackToTheOrderLikeCancel) {
    clerk.storeOrder(kOrder, {{1001, "LAMP", 1, "50"}});
    PlaceOrder* form = clerk.placeOrder(kOrder);
    ASSERT_NE(form, nullptr);
    form->subWindow()->close();
    EXPECT_EQ(forms.loaded<PlaceOrder>(), nullptr);
    EXPECT_TRUE(forms.get<OrderItem>().Visible());
    EXPECT_EQ(storedLines(kOrder).at(0).at("total_cost"), "$ 56.75");
}

TEST_F(PlaceOrderForm, PlacingTheOrderAgainRecomputesTheTotalsOverAllLines) {
    clerk.storeOrder(kOrder, {{1001, "LAMP", 1, "50"}});
    PlaceOrder* form = clerk.placeOrder(kOrder);
    ASSERT_NE(form, nullptr);
    clerk.click(form->pb_cancel);
    EXPECT_TRUE(forms.get<OrderItem>().Visible());
    EXPECT_EQ(forms.get<OrderItem>().tf_order_number->Text(), kOrder);
    EXPECT_EQ(storedLines(kOrder).at(0).at("total_cost"), "$ 56.75");

    // Adds a second line to the same order, whose first line still carries the totals of the first
    // visit. Both lines must end with those of the new sum of 100, so $ 56.75 is replaced by $
    // 109.50, and shipping rises from the minimum to $ 5.00.
    clerk.storeOrder(kOrder, {{1002, "DESK", 1, "50"}});
    form = clerk.placeOrder(kOrder);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->search_grid->Rows(), 3);
    EXPECT_EQ(form->search_grid->TextMatrix(2, 2), "DESK");
    EXPECT_EQ(form->tf_total_cost->Text(), "$ 109.50");
    for (const LineFields& line : storedLines(kOrder)) {
        EXPECT_EQ(line.at("total_cost"), "$ 109.50");
        EXPECT_EQ(line.at("SHIPPING"), "$ 5.00");
    }
}

}  // namespace
