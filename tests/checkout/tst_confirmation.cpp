/*
 * Checks what "Thank You", Cancel and the receipt button do once a payment has passed the credit
 * check. The fixture stores three orders, places the middle one and runs the check, so a test
 * begins with one button press to make. Snapshots of the file before and after show which lines
 * changed. Further fixtures build on this one to look at the card number left in memory and at
 * lines changed in the file behind the form's back.
 */
#include <functional>

#include <gtest/gtest.h>

#include "checkout/PlaceOrder.h"
#include "customers/CustomerInformation.h"
#include "data/Database.h"
#include "ordering/OrderItem.h"
#include "tests/checkout/CheckoutClerk.h"
#include "tests/support/CaseName.h"
#include "tests/support/DatabaseFile.h"
#include "tests/support/FileDamage.h"
#include "tests/support/RecordingDialogs.h"
#include "tests/support/RecordingServices.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/FormRegistry.h"
#include "ui/MainWindow.h"
#include "ui/TextBox.h"

namespace {

// The quote must be doubled wherever this number goes into SQL text; a place that forgot it would
// break the statement.
const QString kOrder = QStringLiteral("O'NP01-02");

const char* const kPaymentFields[] = {
    "PAYMENT_TYPE",         "CREDIT_CARD_NUMBER", "EXPIRATION_DATE", "confirmation_number",
    "AUTHORIZATION_NUMBER", "SHIP_DATE",          "status"};

// Three lines of an order whose number holds a quote, beside the customer's other
// orders; the payment typed and the credit check done.
class Confirmation : public ::testing::Test {
protected:
    Confirmation() {
        // Must come before the payment is typed: 09/29 is judged against this date.
        clerk.program.recorder.today = QDate(2026, 6, 15);
        clerk.storeOrder(QStringLiteral("O'NP01-01"), {{1001, "LAMP", 1, "10"}});
        clerk.storeOrder(
            kOrder, {{1001, "LAMP", 1, "10"}, {1002, "DESK", 2, "20"}, {1003, "BOOK", 3, "5"}});
        // This number really holds two quotes. Code that doubled the quote twice would reach this
        // order instead of the one under test.
        clerk.storeOrder(QStringLiteral("O''NP01-02"), {{1004, "PEN", 1, "1"}});
        // Taken before placing, which writes totals into the order. It therefore serves to compare
        // the other orders' lines, not those of this one.
        before = storedLines();
        form = clerk.placeOrder(kOrder);
        // Without the form the payment steps would follow a null pointer, and ASSERT cannot be
        // used in a constructor.
        if (!form) {
            throw std::runtime_error("the place order form did not load");
        }
        clerk.typePayment(*form, "amex", "378282246310005", "09/29");
        clerk.runCreditCheck(*form);
        confirmation = form->tf_confirmation->Text();
    }

    CheckoutClerk clerk;
    std::vector<LineFields> before;
    PlaceOrder* form = nullptr;
    QString confirmation;
};

TEST_F(Confirmation, ThankYouStoresThePaymentInEveryLineOfTheOrderAndNowhereElse) {
    ASSERT_TRUE(form->pb_thank_you->isEnabled());
    // Placing has already stored the totals, so they are read here to show that storing the
    // payment leaves them alone.
    const LineFields totals = storedLines(kOrder).at(0);
    clerk.click(form->pb_thank_you);

    const std::vector<LineFields> after = storedLines();
    ASSERT_EQ(after.size(), before.size());
    // Lines are paired by position, which works because the payment updates lines in place and the
    // sizes were just found equal.
    for (std::size_t i = 0; i < after.size(); ++i) {
        const LineFields& line = after[i];
        if (line.at("order_number") != kOrder) {
            EXPECT_EQ(line, before[i]) << "line " << i << " of another order changed";
            continue;
        }
        EXPECT_EQ(line.at("PAYMENT_TYPE"), "AMEX");
        EXPECT_EQ(line.at("CREDIT_CARD_NUMBER"), "0005");
        EXPECT_EQ(line.at("EXPIRATION_DATE"), "09/29");
        EXPECT_EQ(line.at("confirmation_number"), confirmation);
        // The authorization number and the ship date are not part of the payment and keep the -1
        // they were stored with.
        EXPECT_EQ(line.at("AUTHORIZATION_NUMBER"), "-1");
        EXPECT_EQ(line.at("SHIP_DATE"), "-1");
        EXPECT_EQ(line.at("status"), "PENDING   ");
        for (const char* total : {"tax", "SHIPPING", "total_cost", "product_total"}) {
            EXPECT_EQ(line.at(total), totals.at(total)) << total;
        }
        // 1 x 10 + 2 x 20 + 3 x 5 = 65.00 for the items; tax and shipping make up the other 7.43.
        EXPECT_EQ(line.at("total_cost"), "$ 72.43");
    }
}

TEST_F(Confirmation, ThankYouClosesTheOrderFormsAndShowsAFreshCustomerForm) {
    clerk.click(form->pb_thank_you);
    EXPECT_EQ(forms.loaded<PlaceOrder>(), nullptr);
    EXPECT_EQ(forms.loaded<OrderItem>(), nullptr);
    CustomerInformation* customer = forms.loaded<CustomerInformation>();
    ASSERT_NE(customer, nullptr);
    EXPECT_TRUE(customer->Visible());
    // Empty fields show that the form starts anew: the fixture had typed a customer's name and
    // number into the earlier one.
    EXPECT_TRUE(customer->tf_customer_number->Text().isEmpty());
    EXPECT_TRUE(customer->tf_last_name->Text().isEmpty());
    EXPECT_TRUE(clerk.program.recorder.messages.empty());
}

TEST_F(Confirmation, TheFullCardNumberIsNowhereInTheFile) {
    clerk.click(form->pb_thank_you);
    const QByteArray file = databaseBytes(clerk.program.folder.path());
    // An empty read would let the searches below pass without having looked at anything.
    ASSERT_FALSE(file.isEmpty());
    // The number as typed, as the box shows it, its first ten digits and its middle group. The
    // middle group is part of the other three, so it also catches a piece kept alone. The last
    // four digits are left out, since the file does store them.
    for (const char* part : {"378282246310005", "3782-822463-10005", "3782822463", "822463"}) {
        EXPECT_FALSE(file.contains(part)) << part;
    }
}

// The full card number is written over in memory when the form goes, whichever way, not
// merely let go with its digits left in the box's text and in the copy the box draws from.
// A copy of each, taken before the button is pressed, shares that memory and shows what
// is left in it.
class CardNumberMemory : public Confirmation,
                         public ::testing::WithParamInterface<Button * PlaceOrder::*> {};

TEST_P(CardNumberMemory, IsWrittenOverWhenTheFormGoes) {
    // QString copies share one buffer until one of them is written to. The box must overwrite that
    // buffer in place: clearing the text or assigning a new one would leave the digits here, and
    // the test would fail.
    const QString text = form->tf_card_number->Text();
    const QString drawn = form->tf_card_number->displayText();
    ASSERT_EQ(text, "3782-822463-10005");
    ASSERT_EQ(drawn, text);
    // The parameter is a pointer to a button member of the form, so one body serves both ways of
    // closing it.
    clerk.click(form->*GetParam());
    ASSERT_EQ(forms.loaded<PlaceOrder>(), nullptr);
    for (const QString& left : {text, drawn}) {
        // The dashes are overwritten too: 4 + 1 + 6 + 1 + 5 = 17 characters, now zeros.
        EXPECT_EQ(left, QString(17, QLatin1Char('0'))) << left.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, CardNumberMemory,
                         ::testing::Values(&PlaceOrder::pb_thank_you, &PlaceOrder::pb_cancel),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a test
                             // name, and a member pointer has no readable text of its own.
                             return info.param == &PlaceOrder::pb_thank_you ? "ThankYou" : "Cancel";
                         });

TEST_F(Confirmation, APaymentThatCannotBeStoredInEveryLineIsStoredInNone) {
    // Refuses the write for one line out of three. The other two could be updated, so the -1
    // expected in them shows that the payment is stored as a whole or not at all.
    refuseWrites("UPDATE ON ordb", "OLD.item_number = 1003");
    clerk.click(form->pb_thank_you);
    for (const LineFields& line : storedLines(kOrder)) {
        EXPECT_EQ(line.at("PAYMENT_TYPE"), "-1") << line.at("item_number");
        EXPECT_EQ(line.at("status"), "") << line.at("item_number");
    }
    // A reference to the recorder's own list, not a copy, so it shows what the click has added.
    const auto& messages = clerk.program.recorder.messages;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("The payment of order O'NP01-02 was not stored"))
        << messages[0].text;
    // The clerk can try again once the fault is mended.
    ASSERT_EQ(forms.loaded<PlaceOrder>(), form);
    // The credit check still counts after a failed write; the retry below stores without running
    // it again.
    EXPECT_TRUE(form->pb_thank_you->isEnabled());
    allowWrites();
    clerk.click(form->pb_thank_you);
    for (const LineFields& line : storedLines(kOrder)) {
        EXPECT_EQ(line.at("status"), "PENDING   ");
    }
}

TEST_F(Confirmation, AnOrderWhoseLinesHaveGoneStoresNothingAndStillCloses) {
    Database::open(QStringLiteral("olv.mdb"))
        ->execute(QStringLiteral("DELETE FROM ordb WHERE order_number = 'O''NP01-02'"));
    // Read after the deletion, so it holds the other two orders, one of them with the look-alike
    // number; neither may take the payment.
    const std::vector<LineFields> left = storedLines();
    clerk.click(form->pb_thank_you);
    EXPECT_EQ(storedLines(), left);
    ASSERT_EQ(clerk.program.recorder.messages.size(), 1u);
    EXPECT_EQ(clerk.program.recorder.messages[0].text,
              "Order O'NP01-02 is no longer on file; nothing was stored.");
    EXPECT_EQ(forms.loaded<PlaceOrder>(), nullptr);
    EXPECT_EQ(forms.loaded<OrderItem>(), nullptr);
    ASSERT_NE(forms.loaded<CustomerInformation>(), nullptr);
    EXPECT_TRUE(forms.loaded<CustomerInformation>()->Visible());
}

TEST_F(Confirmation, CancelKeepsTheOrderAndItsTotalsAndForgetsThePayment) {
    // Includes the totals that placing wrote. Cancel must leave them in the file, not put back the
    // -1 values.
    const std::vector<LineFields> placed = storedLines();
    clerk.click(form->pb_cancel);
    EXPECT_EQ(forms.loaded<PlaceOrder>(), nullptr);
    OrderItem& item = forms.get<OrderItem>();
    EXPECT_TRUE(item.Visible());
    EXPECT_EQ(item.tf_order_number->Text(), kOrder);
    EXPECT_EQ(storedLines(), placed);

    // The order item form is loaded by now, so this goes on with it and does not pass through the
    // customer form again.
    form = clerk.placeOrder(kOrder);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->cb_payment_type->Text().isEmpty());
    EXPECT_TRUE(form->tf_card_number->Text().isEmpty());
    EXPECT_TRUE(form->tf_confirmation->Text().isEmpty());
    // A new form needs its own credit check; the confirmation of the cancelled one does not carry
    // over.
    EXPECT_FALSE(form->pb_thank_you->isEnabled());
}

// Writes through its own statement and tells no form about it. A quote in an order number must
// come doubled in the text.
void changeInTheFile(const char* sql) {
    Database::open(QStringLiteral("olv.mdb"))->execute(QString::fromUtf8(sql));
}

// Another program changed the order's lines after the form listed and totalled them: the
// receipt is not printed and "Thank You" stores nothing, each saying why.
struct ChangedLinesCase {
    const char* name;
    std::function<void(CheckoutClerk& clerk)> change;
    // Decides which message is expected and whether "Thank You" closes the form.
    bool gone;  // no line of the order is left
};

void PrintTo(const ChangedLinesCase& c, std::ostream* out) {
    *out << c.name;
}

const ChangedLinesCase kChangedLines[] = {
    {"a line added",
     [](CheckoutClerk& clerk) {
         // The new line has -1 in its checkout fields, unlike the three that were totalled.
         clerk.storeOrder(kOrder, {{1004, "PEN", 1, "1"}});
     },
     false},
    {"a quantity changed",
     [](CheckoutClerk&) {
         // Item and totals stay the same; the quantity alone tells this line from the one listed.
         changeInTheFile(
             "UPDATE ordb SET quantity = 5 WHERE order_number = 'O''NP01-02' AND "
             "item_number = 1002");
     },
     false},
    {"a line removed",
     [](CheckoutClerk&) {
         changeInTheFile(
             "DELETE FROM ordb WHERE order_number = 'O''NP01-02' AND item_number = 1003");
     },
     false},
    {"a line's totals written again",
     [](CheckoutClerk&) {
         // Items and quantities stay as listed, so a comparison that left out the totals would
         // miss this case.
         changeInTheFile(
             "UPDATE ordb SET total_cost = '$ 1.00' WHERE order_number = "
             "'O''NP01-02' AND item_number = 1001");
     },
     false},
    {"every line removed",
     [](CheckoutClerk&) { changeInTheFile("DELETE FROM ordb WHERE order_number = 'O''NP01-02'"); },
     true},
};

class ChangedLines : public Confirmation, public ::testing::WithParamInterface<ChangedLinesCase> {};

TEST_P(ChangedLines, AreNeitherPrintedNorConfirmed) {
    const ChangedLinesCase& c = GetParam();
    c.change(clerk);
    const std::vector<LineFields> changed = storedLines();
    // The %1 stays open here, because the receipt and the payment end the same sentence
    // differently.
    const QString why = c.gone ? QStringLiteral("Order O'NP01-02 is no longer on file; %1.")
                               : QStringLiteral(
                                     "The lines of order O'NP01-02 have changed since they were "
                                     "totalled; %1. Press Cancel, then Place Order to total them "
                                     "again.");
    // Stays bound to the recorder's list, so the second count below includes the message of the
    // second button.
    const auto& messages = clerk.program.recorder.messages;

    // Gives a print somewhere to go; the empty list of titles then means that the form refused,
    // not that the dialog was cancelled.
    clerk.program.dialogs.printTo = clerk.program.folder.filePath("receipt.pdf");
    clerk.click(form->pb_print_receipt);
    EXPECT_TRUE(clerk.program.dialogs.printedTitles.isEmpty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, why.arg("the receipt was not printed"));
    EXPECT_EQ(messages[0].style, MB_ICONWARNING);
    EXPECT_EQ(messages[0].title, "Place Order");

    clerk.click(form->pb_thank_you);
    // Compared with the file as the other program left it: the refusal neither stores the payment
    // nor undoes the change.
    EXPECT_EQ(storedLines(), changed);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, why.arg("nothing was stored"));
    // An order that is gone has nothing left to check out; a changed one is placed again.
    EXPECT_EQ(forms.loaded<PlaceOrder>() == nullptr, c.gone);
}

INSTANTIATE_TEST_SUITE_P(Behind, ChangedLines, ::testing::ValuesIn(kChangedLines), CaseName());

}  // namespace
