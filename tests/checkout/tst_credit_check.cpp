/*
 * Tests the credit check dialog: its timers, the confirmation number it gives the place order form
 * on its tenth tick, and what happens when the form changes or closes meanwhile. The fixture
 * places a stored order and types a valid payment, leaving the check to be started. Many tests
 * stop the dialog's timers and call its tick method themselves, which makes the moment of
 * completion exact. The file is read afterwards to show that the check itself stores nothing and
 * that "Thank You" does.
 */
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "checkout/CreditCheck.h"
#include "checkout/PlaceOrder.h"
#include "ordering/OrderItem.h"
#include "tests/checkout/CheckoutClerk.h"
#include "tests/support/CaseName.h"
#include "tests/support/RecordingServices.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/FormRegistry.h"
#include "ui/Label.h"
#include "ui/MainWindow.h"
#include "ui/OptionButton.h"
#include "ui/Screen.h"
#include "ui/TextBox.h"
#include "ui/Timer.h"

namespace {

const QString kOrder = QStringLiteral("LIXA01-01");

// A stored order with its payment typed in, ready for the credit check.
class CreditCheckDialog : public ::testing::Test {
protected:
    CreditCheckDialog() {
        // Fixed before the payment is typed; 12/30 is a month to come and 05/26, used further
        // down, has just passed.
        clerk.program.recorder.today = QDate(2026, 6, 15);
        clerk.storeOrder(kOrder, {{1001, "LAMP", 1, "10"}, {1002, "DESK", 2, "20"}});
        form = clerk.placeOrder(kOrder);
        if (!form) {
            throw std::runtime_error("the place order form did not load");
        }
        clerk.typePayment(*form, "VISA", "4111111111111111", "12/30");
    }

    // Opens the dialog with "Credit Check"; its own timers stay still, the test ticks.
    CreditCheck& open() {
        clerk.click(form->pb_credit_check);
        CreditCheck* check = clerk.creditCheck();
        if (!check) {
            throw std::logic_error("the credit check did not open");
        }
        // A real tick arriving while a test waits for a window would add to those it makes itself
        // and complete the check early.
        check->Timer1->setEnabled(false);
        check->Timer2->setEnabled(false);
        check->tmr_credit_check->setEnabled(false);
        return *check;
    }

    CheckoutClerk clerk;
    PlaceOrder* form = nullptr;
};

TEST_F(CreditCheckDialog, OpensOnItsOwnWithItsTimersRunning) {
    ASSERT_TRUE(form->pb_credit_check->isEnabled());
    // Clicks the button directly instead of calling open(), which would stop the timers this test
    // is about.
    clerk.click(form->pb_credit_check);
    CreditCheck* check = clerk.creditCheck();
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->Visible());
    // The dialog is a window of its own, not a child inside the main window, and it does not block
    // the form behind it.
    EXPECT_EQ(check->subWindow(), nullptr);
    EXPECT_FALSE(check->isModal());
    EXPECT_EQ(check->Label1->Caption(), "Getting Credit Authorization");
    EXPECT_EQ(check->st_credit_check->Caption(), "Please Wait");
    EXPECT_EQ(check->blink_count, 1);
    // Halving an odd difference can round either way, so one unit of deviation is allowed.
    EXPECT_NEAR(check->Left(), (Screen::Width() - check->Width()) / 2, 1);
    EXPECT_NEAR(check->Top(), (Screen::Height() - check->Height()) / 2, 1);
    // The two indicators begin with a short interval and take a longer random one when they tick;
    // the ranges are checked below.
    EXPECT_EQ(check->Timer1->Interval(), 50);
    EXPECT_EQ(check->Timer2->Interval(), 50);
    EXPECT_EQ(check->tmr_credit_check->Interval(), 500);
    EXPECT_TRUE(check->Timer1->isRunning());
    EXPECT_TRUE(check->Timer2->isRunning());
    EXPECT_TRUE(check->tmr_credit_check->isRunning());
    // The real ticks arrive: the indicators flicker and "Please Wait" blinks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return check->st_credit_check->isHidden(); }, 3000));
    // "Please Wait" first hides after about 500 ms. The 50 ms timers have ticked by then and left
    // their starting interval.
    EXPECT_GE(check->Timer1->Interval(), 250);
    EXPECT_LE(check->Timer1->Interval(), 1749);
    EXPECT_GE(check->Timer2->Interval(), 125);
    EXPECT_LE(check->Timer2->Interval(), 374);
    EXPECT_GT(clerk.program.recorder.doEvents, 0);
}

TEST_F(CreditCheckDialog, TheTenthTickConfirmsAndHandsOverToThankYou) {
    CreditCheck& check = open();
    for (int tick = 1; tick <= 9; ++tick) {
        check.tmr_credit_check_Timer();
        // Odd ticks hide the label and even ticks show it: hidden after 1, shown after 2, hidden
        // again after 9.
        EXPECT_EQ(check.st_credit_check->isHidden(), tick % 2 == 1);
    }
    // Nine ticks are not enough: the dialog is still the same one and no number has been given.
    ASSERT_EQ(clerk.creditCheck(), &check);
    EXPECT_TRUE(form->tf_confirmation->Text().isEmpty());

    check.tmr_credit_check_Timer();
    EXPECT_EQ(clerk.creditCheck(), nullptr);
    // Tells a real number from text that toInt would turn into 0.
    bool isNumber = false;
    const int confirmation = form->tf_confirmation->Text().toInt(&isNumber);
    EXPECT_TRUE(isNumber) << form->tf_confirmation->Text().toStdString();
    EXPECT_EQ(form->tf_confirmation->Text().size(), 6);
    EXPECT_GE(confirmation, 100000);
    EXPECT_LE(confirmation, 199999);
    EXPECT_EQ(clerk.program.recorder.randomizes, 1);
    EXPECT_FALSE(form->pb_credit_check->isEnabled());
    EXPECT_TRUE(form->pb_thank_you->isEnabled());
    // As the default button, "Thank You" can be pressed with Enter once the check is done.
    EXPECT_TRUE(form->pb_thank_you->Default());
    // Qt reports a focus widget only in the active window, so the main window has to be active
    // before the next line.
    clerk.waitForMainWindow();
    EXPECT_EQ(QApplication::focusWidget(), form->pb_thank_you);
    // The check writes nothing into the file.
    for (const LineFields& line : storedLines(kOrder)) {
        // The number stands on the form alone until "Thank You"; the file still has the -1 from
        // storeOrder.
        EXPECT_EQ(line.at("confirmation_number"), "-1");
    }
}

// A recorder whose generator always gives one number.
class FixedRandom : public RecordingServices {
public:
    explicit FixedRandom(double value) : value_(value) {}
    // Replaces the random source alone; the other services behave as in the recorder.
    double Rnd() override { return value_; }

private:
    double value_;
};

// What the credit check confirmed is what "Thank You" stores: keys typed into the payment
// afterwards change nothing.
TEST_F(CreditCheckDialog, OnceConfirmedThePaymentCannotBeChanged) {
    clerk.runCreditCheck(*form);
    ASSERT_TRUE(form->pb_thank_you->isEnabled());
    // The steps below send clicks and keys straight to the controls, without asking whether they
    // are enabled, as the unchanged texts must hold for input that does arrive.
    clerk.typeInto(form->cb_payment_type, "X");
    QTest::keyClick(form->tf_card_number, Qt::Key_Backspace);
    clerk.type(form->tf_expiration_date, "");
    QTest::keyClick(form->tf_expiration_date, Qt::Key_Backspace);
    EXPECT_EQ(form->cb_payment_type->Text(), "VISA");
    EXPECT_EQ(form->tf_card_number->Text(), "4111-1111-1111-1111");
    EXPECT_EQ(form->tf_expiration_date->Text(), "12/30");
    EXPECT_FALSE(form->cb_payment_type->isEnabled());
    EXPECT_FALSE(form->tf_card_number->isEnabled());
    EXPECT_FALSE(form->tf_expiration_date->isEnabled());
    EXPECT_TRUE(form->pb_thank_you->isEnabled());
    EXPECT_FALSE(form->pb_credit_check->isEnabled());

    clerk.click(form->pb_thank_you);
    // The stored values are those the check confirmed, with the card cut down to its last four
    // digits.
    for (const LineFields& line : storedLines(kOrder)) {
        EXPECT_EQ(line.at("PAYMENT_TYPE"), "VISA");
        EXPECT_EQ(line.at("CREDIT_CARD_NUMBER"), "1111");
        EXPECT_EQ(line.at("EXPIRATION_DATE"), "12/30");
    }
}

// The clerk changes the payment while the check runs (the dialog leaves the form usable):
// "Thank You" stores none of it, says what is wrong and asks for a new check.
struct ChangedPaymentCase {
    const char* name;
    // Runs while the dialog is open, so the payment that was checked is no longer the one on the
    // form.
    std::function<void(CheckoutClerk& clerk, PlaceOrder& form)> change;
    // The middle part of the refusal; the test puts it into the full sentence.
    const char* fault;
};

void PrintTo(const ChangedPaymentCase& c, std::ostream* out) {
    *out << c.name;
}

// Each change starts from VISA, sixteen digits and 12/30 and spoils one thing, so one fault is
// expected per case. The last uses 05/26, the month before the fixed date.
const ChangedPaymentCase kChangedPayments[] = {
    {"a payment type not in the list",
     [](CheckoutClerk& clerk, PlaceOrder& form) { clerk.typeInto(form.cb_payment_type, "X"); },
     "the payment type \"VISAX\" is not one of the list"},
    {"another payment type for the number",
     [](CheckoutClerk& clerk, PlaceOrder& form) {
         clerk.typeInto(form.cb_payment_type, "");
         // Four Backspaces for the four letters of VISA; the empty typeInto before them has put
         // the cursor at the end. AMEX then meets a number of 16 digits where it takes 15.
         for (int letter = 0; letter < 4; ++letter) {
             QTest::keyClick(form.cb_payment_type->lineEdit(), Qt::Key_Backspace);
         }
         QTest::keyClicks(form.cb_payment_type, "AMEX");
     },
     "the card number is not complete: AMEX takes 15 digits"},
    {"a digit of the card number taken out",
     [](CheckoutClerk& clerk, PlaceOrder& form) {
         clerk.type(form.tf_card_number, "");
         QTest::keyClick(form.tf_card_number, Qt::Key_Backspace);
     },
     "the card number is not complete: VISA takes 16 digits"},
    {"an expired date",
     [](CheckoutClerk& clerk, PlaceOrder& form) { clerk.retype(form.tf_expiration_date, "05/26"); },
     "the expiration date \"05/26\" is not a month to come as MM/YY"},
};

class ChangedPayment : public CreditCheckDialog,
                       public ::testing::WithParamInterface<ChangedPaymentCase> {};

TEST_P(ChangedPayment, IsRefusedByThankYouAndCheckedAgain) {
    const ChangedPaymentCase& c = GetParam();
    // The dialog must be open before the change; a change made earlier would be met by the credit
    // check button instead.
    CreditCheck& check = open();
    c.change(clerk, *form);
    for (int tick = 0; tick < 10; ++tick) {
        check.tmr_credit_check_Timer();
    }
    clerk.waitForMainWindow();
    // The check completes without looking at the payment again, so it is "Thank You" that has to
    // refuse.
    ASSERT_TRUE(form->pb_thank_you->isEnabled());
    clerk.click(form->pb_thank_you);

    ASSERT_EQ(forms.loaded<PlaceOrder>(), form);
    for (const LineFields& line : storedLines(kOrder)) {
        EXPECT_EQ(line.at("PAYMENT_TYPE"), "-1");
        EXPECT_EQ(line.at("status"), "");
    }
    const QString refusal =
        QStringLiteral(
            "The payment cannot be taken as it stands: %1. Correct it and run the "
            "credit check again; nothing was stored.")
            .arg(c.fault);
    const auto& messages = clerk.program.recorder.messages;
    // Looks for the refusal among the messages rather than counting them, since a change to the
    // form may bring up a message of its own.
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const auto& message) {
        // On failure the last message is shown; the test for an empty list keeps back() from being
        // called without one.
        return message.text == refusal;
    })) << (messages.empty() ? std::string("no message") : messages.back().text.toStdString());
    // The refusal withdraws the confirmation: the number goes, both buttons that rely on it are
    // disabled, and the payment fields can be edited again.
    EXPECT_TRUE(form->tf_confirmation->Text().isEmpty());
    EXPECT_FALSE(form->pb_thank_you->isEnabled());
    EXPECT_FALSE(form->pb_print_receipt->isEnabled());
    EXPECT_TRUE(form->cb_payment_type->isEnabled());
    EXPECT_TRUE(form->tf_card_number->isEnabled());
    EXPECT_TRUE(form->tf_expiration_date->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(WhileChecking, ChangedPayment, ::testing::ValuesIn(kChangedPayments),
                         CaseName());

// After the refusal the clerk puts the payment right and checks it again.
TEST_F(CreditCheckDialog, ARefusedPaymentPutRightIsConfirmedAndStored) {
    CreditCheck& check = open();
    // Makes "VISAX", which is not in the list, after the check has begun.
    clerk.typeInto(form->cb_payment_type, "X");
    for (int tick = 0; tick < 10; ++tick) {
        check.tmr_credit_check_Timer();
    }
    clerk.waitForMainWindow();
    clerk.click(form->pb_thank_you);
    ASSERT_TRUE(form->tf_confirmation->Text().isEmpty());

    // Empty keys place the cursor behind the X, so the Backspace takes out that letter and leaves
    // VISA.
    clerk.typeInto(form->cb_payment_type, "");
    QTest::keyClick(form->cb_payment_type->lineEdit(), Qt::Key_Backspace);
    ASSERT_EQ(form->cb_payment_type->Text(), "VISA");
    // Putting the type right is enough to allow a new check; card number and date were left as
    // they were.
    ASSERT_TRUE(form->pb_credit_check->isEnabled());
    clerk.runCreditCheck(*form);
    clerk.click(form->pb_thank_you);
    EXPECT_EQ(forms.loaded<PlaceOrder>(), nullptr);
    for (const LineFields& line : storedLines(kOrder)) {
        EXPECT_EQ(line.at("PAYMENT_TYPE"), "VISA");
        EXPECT_EQ(line.at("status"), "PENDING   ");
    }
}

TEST_F(CreditCheckDialog, TheConfirmationTakesEveryNumberFromTheFirstToTheLast) {
    struct Draw {
        double random;
        const char* confirmation;
    };
    // The two ends of the random range: 0.0 gives the first number, and a value just below 1 gives
    // 199999, not 200000.
    for (const Draw draw : {Draw{0.0, "100000"}, Draw{0.999999999, "199999"}}) {
        installServices(std::make_unique<FixedRandom>(draw.random));
        // A completed check leaves its number on the form and the credit check button disabled.
        // Emptying the field and asking the form to judge its buttons again lets the second draw
        // start.
        form->tf_confirmation->setText("");
        form->CheckEnableCreditCheck();
        CreditCheck& check = open();
        for (int tick = 0; tick < 10; ++tick) {
            check.tmr_credit_check_Timer();
        }
        EXPECT_EQ(form->tf_confirmation->Text(), draw.confirmation);
    }
}

TEST_F(CreditCheckDialog, CancelWritesNothingAndTheCheckCanStartAfresh) {
    clerk.click(form->pb_credit_check);
    CreditCheck* check = clerk.creditCheck();
    ASSERT_NE(check, nullptr);
    // Shows that the timers were running, so that finding them stopped after Cancel means
    // something.
    ASSERT_TRUE(check->tmr_credit_check->isRunning());
    check->tmr_credit_check_Timer();
    check->tmr_credit_check_Timer();
    clerk.click(check->pb_cancel);
    // The dialog is no longer loaded, yet its timers are read through the old pointer below; the
    // object must therefore outlive the click.
    EXPECT_EQ(clerk.creditCheck(), nullptr);
    // No tick still to come may complete it.
    EXPECT_FALSE(check->tmr_credit_check->isRunning());
    EXPECT_FALSE(check->Timer1->isRunning());
    EXPECT_FALSE(check->Timer2->isRunning());
    EXPECT_TRUE(form->tf_confirmation->Text().isEmpty());
    EXPECT_TRUE(form->pb_credit_check->isEnabled());
    // Two ticks and a Cancel count for nothing: the clerk is where they were before the check.
    EXPECT_FALSE(form->pb_thank_you->isEnabled());
    for (const LineFields& line : storedLines(kOrder)) {
        EXPECT_EQ(line.at("confirmation_number"), "-1");
        EXPECT_EQ(line.at("status"), "");
    }

    CreditCheck& again = open();
    // The two ticks of the cancelled check are not carried over; the count is back at its start
    // and the label is showing.
    EXPECT_EQ(again.blink_count, 1);
    EXPECT_FALSE(again.st_credit_check->isHidden());
}

TEST_F(CreditCheckDialog, PressingCreditCheckAgainNeitherRestartsNorDuplicatesIt) {
    CreditCheck& check = open();
    for (int tick = 0; tick < 4; ++tick) {
        check.tmr_credit_check_Timer();
    }
    clerk.click(form->pb_credit_check);
    EXPECT_EQ(clerk.creditCheck(), &check);
    // It starts at 1 and four ticks make it 5; a restart would have put it back to 1.
    EXPECT_EQ(check.blink_count, 5);
    EXPECT_EQ(QApplication::topLevelWidgets().count(&check), 1);
    int dialogs = 0;
    // Counts visible windows by object name, which would also find a second dialog the registry
    // does not know of.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        dialogs += window->objectName() == "CreditCheck" && !window->isHidden();
    }
    EXPECT_EQ(dialogs, 1);
}

TEST_F(CreditCheckDialog, EnterOnTheCompletedDateStartsTheCheck) {
    // The key is sent to this field whether or not it has the focus, so the test first makes sure
    // that the clerk would be typing there.
    ASSERT_TRUE(form->tf_expiration_date->hasFocus());
    QTest::keyClick(form->tf_expiration_date, Qt::Key_Return);
    EXPECT_NE(clerk.creditCheck(), nullptr);
}

TEST_F(CreditCheckDialog, ACheckThatEndsAfterItsOrderFormHasGoneWritesNothing) {
    CreditCheck& check = open();
    // Closes the place order form while the dialog stays open with its ten ticks still to come.
    clerk.click(form->pb_cancel);
    ASSERT_EQ(forms.loaded<PlaceOrder>(), nullptr);
    for (int tick = 0; tick < 10; ++tick) {
        check.tmr_credit_check_Timer();
    }
    EXPECT_EQ(clerk.creditCheck(), nullptr);
    // Asked again after the ticks: the dialog must not load a new place order form just to write
    // its number into it.
    EXPECT_EQ(forms.loaded<PlaceOrder>(), nullptr);
    EXPECT_TRUE(forms.get<OrderItem>().Visible());
    for (const LineFields& line : storedLines(kOrder)) {
        EXPECT_EQ(line.at("confirmation_number"), "-1");
    }
    EXPECT_TRUE(clerk.program.recorder.messages.empty());
}

TEST_F(CreditCheckDialog, ACheckLeftFromAnEarlierFormDoesNotConfirmTheNextOne) {
    CreditCheck& stale = open();
    // The dialog belongs to the form that goes here; the form made next is another one, though for
    // the same order.
    clerk.click(form->pb_cancel);
    form = clerk.placeOrder(kOrder);
    ASSERT_NE(form, nullptr);
    // The old check ends while the clerk is still typing the payment.
    for (int tick = 0; tick < 10; ++tick) {
        stale.tmr_credit_check_Timer();
    }
    // The order number alone would match, so the dialog has to tell the forms apart, not the
    // orders.
    EXPECT_TRUE(form->tf_confirmation->Text().isEmpty());
    clerk.typePayment(*form, "VISA", "4111111111111111", "12/30");
    // The payment is complete, but it has not been checked: the old dialog's ten ticks must not
    // enable "Thank You".
    EXPECT_FALSE(form->pb_thank_you->isEnabled());
    EXPECT_TRUE(form->pb_credit_check->isEnabled());
}

TEST_F(CreditCheckDialog, ANewFormAsksAfreshWhileAnOldCheckStillRuns) {
    CreditCheck& stale = open();
    // Leaves the old check halfway. If the new form took it over, its count would be 6 and five
    // more ticks would complete it.
    for (int tick = 0; tick < 5; ++tick) {
        stale.tmr_credit_check_Timer();
    }
    clerk.click(form->pb_cancel);
    form = clerk.placeOrder(kOrder);
    ASSERT_NE(form, nullptr);
    clerk.typePayment(*form, "VISA", "4111111111111111", "12/30");
    CreditCheck& check = open();
    // The new form gets a dialog of its own instead of the one still running for the closed form.
    EXPECT_NE(&check, &stale);
    EXPECT_EQ(check.blink_count, 1);
    // Ties the dialog to this very form, which decides where the confirmation number may be
    // written.
    EXPECT_TRUE(check.isCheckFor(*form));
    for (int tick = 0; tick < 10; ++tick) {
        check.tmr_credit_check_Timer();
    }
    // The old dialog does not stand in the way: ten ticks of the new one give the form its
    // six-digit number.
    EXPECT_EQ(form->tf_confirmation->Text().size(), 6);
}

}  // namespace
