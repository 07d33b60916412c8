/*
 * Walks the whole checkout on the demonstration file, from choosing items to the stored
 * confirmation, and checks what the clerk sees against what the file holds. The first two tests go
 * straight through and back by Cancel. The parameterized fixture places an order with the item
 * search still open, and its tests then return to the order form by several roads. They share one
 * order of three trowels and two rakes, so the same total of $ 84.29 shows that both lines were
 * counted.
 */
#include <functional>

#include <gtest/gtest.h>

#include <QAction>

#include "checkout/PlaceOrder.h"
#include "customers/CustomerInformation.h"
#include "ordering/ItemSearch.h"
#include "ordering/OrderItem.h"
#include "tests/checkout/CheckoutClerk.h"
#include "tests/support/CaseName.h"
#include "tests/support/RecordingServices.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/Grid.h"
#include "ui/MainWindow.h"
#include "ui/TextBox.h"

namespace {

// The demonstration file: ANN LI's first order was never checked out, so the one built
// here is LIXA01-02. A garden trowel is 8.95, a garden rake 24.75.
const QString kOrder = QStringLiteral("LIXA01-02");

TEST(CheckoutRoad, AnOrderBuiltFromTheItemSearchIsPlacedPaidAndConfirmed) {
    CheckoutClerk clerk(WorkFolder::Demo);
    // The date is fixed before the payment is typed, since an expiry date must lie in a month to
    // come: 09/30 does, seen from June 2026.
    clerk.program.recorder.today = QDate(2026, 6, 15);
    // Taken before the order is started, to show at the end that the other orders did not change.
    const std::vector<LineFields> before = storedLines();
    OrderItem& order = clerk.startOrder("LIXA01");
    ASSERT_EQ(order.tf_order_number->Text(), kOrder);
    clerk.orderItem(1001, "3");
    // The second item is still in the item area when "Place Order" is pressed.
    clerk.chooseItem(1012);
    clerk.type(order.tf_quantity, "2");
    // Choosing an item and typing a quantity stores nothing yet; the file still has the trowels
    // alone. The press that follows must store the rakes too.
    ASSERT_EQ(storedLines(kOrder).size(), 1u);
    clerk.click(order.pb_place_order);
    PlaceOrder* form = forms.loaded<PlaceOrder>();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(order.Visible());
    EXPECT_EQ(form->tf_name->Text(), "ANN LI");
    EXPECT_EQ(form->tf_order_number->Text(), kOrder);
    // One heading row and two item lines.
    EXPECT_EQ(form->search_grid->Rows(), 3);
    // 3 x 8.95 = 26.85 and 2 x 24.75 = 49.50 make 76.35; with 3.44 tax and 4.50 shipping the total
    // is 84.29.
    EXPECT_EQ(form->tf_product_total->Text(), "$ 76.35");
    EXPECT_EQ(form->tf_total_cost->Text(), "$ 84.29");

    clerk.typePayment(*form, "visa", "4111111111111111", "09/30");
    clerk.runCreditCheck(*form);
    // Copied now, because "Thank You" closes the form that shows it.
    const QString confirmation = form->tf_confirmation->Text();
    ASSERT_EQ(confirmation.size(), 6);
    clerk.click(form->pb_thank_you);

    EXPECT_EQ(forms.loaded<OrderItem>(), nullptr);
    ASSERT_NE(forms.loaded<CustomerInformation>(), nullptr);
    const std::vector<LineFields> lines = storedLines(kOrder);
    ASSERT_EQ(lines.size(), 2u);
    for (const LineFields& line : lines) {
        // Tax, shipping and total belong to the order as a whole, yet they are repeated in both of
        // its lines.
        EXPECT_EQ(line.at("customer_number"), "LIXA01");
        EXPECT_EQ(line.at("tax"), "$ 3.44");
        EXPECT_EQ(line.at("SHIPPING"), "$ 4.50");
        EXPECT_EQ(line.at("total_cost"), "$ 84.29");
        EXPECT_EQ(line.at("PAYMENT_TYPE"), "VISA");
        // The file keeps just the last four digits of the card.
        EXPECT_EQ(line.at("CREDIT_CARD_NUMBER"), "1111");
        EXPECT_EQ(line.at("EXPIRATION_DATE"), "09/30");
        EXPECT_EQ(line.at("confirmation_number"), confirmation);
        // The status is filled up with blanks to ten characters, so a comparison needs the three
        // after the word.
        EXPECT_EQ(line.at("status"), "PENDING   ");
    }
    // The demonstration orders are as they were.
    std::vector<LineFields> others;
    for (const LineFields& line : storedLines()) {
        if (line.at("order_number") != kOrder) {
            others.push_back(line);
        }
    }
    // Compares content and sequence together, so a changed, lost or moved line would fail.
    EXPECT_EQ(others, before);
    EXPECT_TRUE(clerk.program.recorder.messages.empty());
}

TEST(CheckoutRoad, CancelGoesBackToTheOrderAndPlacingItAgainCountsTheNewLine) {
    CheckoutClerk clerk(WorkFolder::Demo);
    OrderItem& order = clerk.startOrder("LIXA01");
    clerk.orderItem(1001, "3");
    clerk.click(order.pb_place_order);
    PlaceOrder* form = forms.loaded<PlaceOrder>();
    ASSERT_NE(form, nullptr);
    // 26.85 for the trowels, 1.21 tax and 4.50 shipping. This first total must not survive once
    // the rakes are added.
    EXPECT_EQ(form->tf_total_cost->Text(), "$ 32.56");
    clerk.click(form->pb_cancel);

    // The same form object comes back, so the reference taken at the start can still be used.
    ASSERT_EQ(forms.loaded<OrderItem>(), &order);
    EXPECT_TRUE(order.Visible());
    EXPECT_EQ(order.tf_order_number->Text(), kOrder);
    EXPECT_TRUE(order.pb_place_order->isEnabled());
    clerk.orderItem(1012, "2");
    clerk.click(order.pb_place_order);
    form = forms.loaded<PlaceOrder>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->search_grid->Rows(), 3);
    EXPECT_EQ(form->search_grid->TextMatrix(2, 1), "1012");
    EXPECT_EQ(form->tf_total_cost->Text(), "$ 84.29");
    // The trowel line was first totalled at 32.56; placing the order again must write the new
    // totals over it as well.
    for (const LineFields& line : storedLines(kOrder)) {
        EXPECT_EQ(line.at("tax"), "$ 3.44");
        EXPECT_EQ(line.at("total_cost"), "$ 84.29");
    }
}

// A road that brings the order form back while its order is being placed: the place
// order form closes, so no stale list is confirmed; placing the order again lists every
// line. The item search was left open behind the place order form.
struct ComeBackCase {
    const char* name;
    // Starts with the place order form loaded and the item search open, and must end with the
    // order form showing.
    std::function<void(CheckoutClerk& clerk, ItemSearch& search)> road;
    bool itemChosen;  // the road brought the garden rake into the item area
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of the struct;
// failures then show the name instead of raw bytes.
void PrintTo(const ComeBackCase& c, std::ostream* out) {
    *out << c.name;
}

const ComeBackCase kComeBacks[] = {
    {"Select in the item search",
     [](CheckoutClerk& clerk, ItemSearch& search) {
         clerk.clickRowWith(*search.search_grid, "1012");
         clerk.click(search.pb_select);
     },
     true},
    {"Cancel in the item search",
     [](CheckoutClerk& clerk, ItemSearch& search) { clerk.click(search.pb_cancel); }, false},
    {"the menu's Order Item for the same customer",
     [](CheckoutClerk& clerk, ItemSearch&) {
         // The menu brings up the customer form, from which the same customer's order is started
         // again.
         clerk.program.menu("mnu_information").trigger();
         clerk.startOrder("LIXA01");
     },
     false},
};

class OrderFormComesBack : public ::testing::TestWithParam<ComeBackCase> {
protected:
    // The first line stored, the list of every item left open, the order placed.
    OrderFormComesBack() : clerk(WorkFolder::Demo) {
        clerk.program.recorder.today = QDate(2026, 6, 15);
        OrderItem& order = clerk.startOrder("LIXA01");
        clerk.orderItem(1001, "3");
        search = clerk.searchItems("", "");
        clerk.click(order.pb_place_order);
        // GoogleTest's ASSERT macros cannot be used in a constructor, so a setup that went wrong
        // throws and the test fails before its body runs.
        if (!search || !forms.loaded<ItemSearch>() || !forms.loaded<PlaceOrder>()) {
            throw std::logic_error("the order is not placed with the item search open");
        }
    }

    CheckoutClerk clerk;
    ItemSearch* search = nullptr;
};

TEST_P(OrderFormComesBack, ClosesThePlaceOrderFormAndPlacingAgainListsEveryLine) {
    const ComeBackCase& c = GetParam();
    c.road(clerk, *search);

    EXPECT_EQ(forms.loaded<PlaceOrder>(), nullptr);
    OrderItem& order = clerk.orderForm();
    EXPECT_TRUE(order.Visible());
    EXPECT_EQ(order.tf_order_number->Text(), kOrder);
    // Only the first road brings the rake along; after the others it must be chosen here, so that
    // the steps below are the same for each case.
    if (!c.itemChosen) {
        clerk.chooseItem(1012);
    }
    clerk.type(order.tf_quantity, "2");
    clerk.click(order.pb_order_item);
    clerk.click(order.pb_place_order);
    PlaceOrder* form = forms.loaded<PlaceOrder>();
    ASSERT_NE(form, nullptr);
    // The trowel line was stored before the detour and the rake line after it; a list kept from
    // the first placing would show 1001 alone.
    EXPECT_EQ(gridColumn(*form->search_grid, 1), QStringList({"1001", "1012"}));
    EXPECT_EQ(form->tf_total_cost->Text(), "$ 84.29");

    clerk.typePayment(*form, "visa", "4111111111111111", "09/30");
    clerk.runCreditCheck(*form);
    clerk.click(form->pb_thank_you);
    const std::vector<LineFields> lines = storedLines(kOrder);
    ASSERT_EQ(lines.size(), 2u);
    for (const LineFields& line : lines) {
        EXPECT_EQ(line.at("total_cost"), "$ 84.29") << line.at("item_number");
        EXPECT_EQ(line.at("status"), "PENDING   ") << line.at("item_number");
    }
    // The streamed text is evaluated only on failure, when there is a message, so index 0 is not
    // read from an empty list.
    EXPECT_TRUE(clerk.program.recorder.messages.empty())
        << clerk.program.recorder.messages[0].text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Roads, OrderFormComesBack, ::testing::ValuesIn(kComeBacks), CaseName());

// The order form came back and the clerk abandons the order: nothing is left to confirm.
TEST_F(OrderFormComesBack, AnOrderCancelledThereLeavesNoCheckoutOpen) {
    // Takes the first road by hand. This test runs once and not per case, so GetParam must not be
    // called in it.
    clerk.clickRowWith(*search->search_grid, "1012");
    clerk.click(search->pb_select);
    clerk.click(clerk.orderForm().pb_cancel);

    // Cancelling the order form removes the trowel line that was already stored, not just the rake
    // still in the item area.
    EXPECT_TRUE(storedLines(kOrder).empty());
    EXPECT_EQ(forms.loaded<OrderItem>(), nullptr);
    EXPECT_EQ(forms.loaded<PlaceOrder>(), nullptr);
    ASSERT_NE(forms.loaded<CustomerInformation>(), nullptr);
    EXPECT_TRUE(forms.loaded<CustomerInformation>()->Visible());
}

}  // namespace
