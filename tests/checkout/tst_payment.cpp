/*
 * Drives the payment fields of the place order form through keys, clicks and pastes, and checks
 * what opens, what is shown and what is said. The fields open in a chain: a recognised payment
 * type opens the card number, a complete number that is left or typed past opens the date, and an
 * accepted date opens the credit check. The fixture stores an order and loads the form before a
 * test body runs, and the parameterised suites derive from it. Beeps and messages pile up in one
 * recorder per test, so expected counts cover the whole test.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "checkout/PlaceOrder.h"
#include "tests/checkout/CheckoutClerk.h"
#include "tests/support/RecordingServices.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/TextBox.h"

namespace {

const QString kOrder = QStringLiteral("LIXA01-01");

// Builds the test name from the case's name field, as GoogleTest takes only letters, digits and
// underscores there: "visa in lower case" becomes "visainlowercase". Names within a suite must
// still differ once the blanks are gone.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.name;
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name;
}

// The place order form of a stored one-line order, the clock on 15 June 2026.
class Payment : public ::testing::Test {
protected:
    // The ASSERT macros return from their function and so cannot be used in a constructor.
    // Throwing fails the test instead, and no test body meets a null form.
    Payment() {
        clerk.program.recorder.today = QDate(2026, 6, 15);
        clerk.storeOrder(kOrder, {{1001, "LAMP", 1, "10"}});
        form = clerk.placeOrder(kOrder);
        if (!form) {
            throw std::runtime_error("the place order form did not load");
        }
    }

    const std::vector<RecordingServices::Message>& messages() const {
        return clerk.program.recorder.messages;
    }
    int beeps() const { return clerk.program.recorder.beeps; }

    CheckoutClerk clerk;
    PlaceOrder* form = nullptr;
};

struct TypeCase {
    const char* name;
    const char* keys;
    bool recognised;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const TypeCase& c, std::ostream* out) {
    *out << c.name;
}

class PaymentType : public Payment, public ::testing::WithParamInterface<TypeCase> {};

// Focus and enabled state must agree both ways: "AMEX" opens the field and moves into it, while
// "DISC" leaves it closed and without focus. The date stays closed in either case, as it waits for
// the card number.
TEST_P(PaymentType, OnlyAWholeEntryInAnyCaseOpensTheCardNumber) {
    const TypeCase& c = GetParam();
    clerk.typeInto(form->cb_payment_type, c.keys);
    EXPECT_EQ(form->tf_card_number->isEnabled(), c.recognised);
    EXPECT_EQ(form->tf_card_number->hasFocus(), c.recognised);
    EXPECT_FALSE(form->tf_expiration_date->isEnabled());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Typed, PaymentType, ::testing::Values(
    TypeCase{"visa in lower case",  "visa",        true},
    TypeCase{"master card mixed",   "Master Card", true},
    TypeCase{"amex",                "AMEX",        true},
    TypeCase{"first letters only",  "DISC",        false},
    TypeCase{"leading blank",       " AMEX",       false},
    TypeCase{"nothing like it",     "CASH",        false}), caseName<TypeCase>);
// clang-format on

TEST_F(Payment, ATypeWithATrailingBlankEnablesNothing) {
    // Typed in a row, the fourth letter would move on before the blank came.
    clerk.typeInto(form->cb_payment_type, " ");
    // Home puts the caret in front of the blank, so the letters build "V ", "VI ", "VIS " and
    // "VISA ". The text is at no point exactly VISA.
    QTest::keyClick(form->cb_payment_type, Qt::Key_Home);
    QTest::keyClicks(form->cb_payment_type, "VISA");
    EXPECT_EQ(form->cb_payment_type->Text(), "VISA ");
    EXPECT_FALSE(form->tf_card_number->isEnabled());
}

// Splits the entry before its last letter to show that the keystroke itself is enough, without
// Enter or Tab. The focus moving on is what leaves the combo, so the small letters read back as
// capitals.
TEST_F(Payment, TheFourthLetterOfVisaMovesOnAndLeavingTheComboWritesItInCapitals) {
    clerk.typeInto(form->cb_payment_type, "vis");
    EXPECT_FALSE(form->tf_card_number->isEnabled());
    EXPECT_TRUE(form->cb_payment_type->hasFocus());
    QTest::keyClick(form->cb_payment_type, Qt::Key_A);
    EXPECT_TRUE(form->tf_card_number->isEnabled());
    EXPECT_TRUE(form->tf_card_number->hasFocus());
    EXPECT_EQ(form->cb_payment_type->Text(), "VISA");
}

TEST_F(Payment, ChoosingFromTheListOpensTheCardNumber) {
    ComboBox& combo = *form->cb_payment_type;
    combo.setFocus();
    combo.showPopup();
    QAbstractItemView& list = *combo.view();
    // Row 1 is the second entry, MASTER CARD. The popup is shown first so that the list is laid
    // out, and visualRect answers in viewport coordinates, which is why the click goes to the
    // viewport.
    const QRect masterCard = list.visualRect(combo.model()->index(1, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, masterCard.center());
    EXPECT_EQ(form->cb_payment_type->Text(), "MASTER CARD");
    EXPECT_TRUE(form->tf_card_number->isEnabled());
}

struct CardCase {
    const char* name;
    const char* type;
    const char* keys;
    const char* shown;
    int beeps;
};

void PrintTo(const CardCase& c, std::ostream* out) {
    *out << c.name;
}

class CardNumber : public Payment, public ::testing::WithParamInterface<CardCase> {};

// VISA and DISCOVER are grouped 4-4-4-4, AMEX 4-6-5, and a dash comes with the digit after a full
// group. Typing counts characters, not digits: "41-1" already has four, so the next 1 brings a
// dash and gives "41-1-1". A refused character beeps and leaves the text as it was, so "41a1" ends
// as "411".
TEST_P(CardNumber, GroupsTheDigitsAsTheyAreTyped) {
    const CardCase& c = GetParam();
    clerk.typeInto(form->cb_payment_type, c.type);
    clerk.type(form->tf_card_number, c.keys);
    EXPECT_EQ(form->tf_card_number->Text(), c.shown);
    EXPECT_EQ(beeps(), c.beeps);
    EXPECT_EQ(form->tf_card_number->SelStart(), form->tf_card_number->Text().size());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, CardNumber, ::testing::Values(
    CardCase{"visa sixteen digits",     "VISA",     "4111111111111111",  "4111-1111-1111-1111", 0},
    CardCase{"visa seventeenth digit",  "VISA",     "41111111111111112", "4111-1111-1111-1111", 1},
    CardCase{"discover like visa",      "DISCOVER", "6011000990139424",  "6011-0009-9013-9424", 0},
    CardCase{"amex fifteen digits",     "AMEX",     "378282246310005",   "3782-822463-10005",   0},
    CardCase{"amex sixteenth digit",    "AMEX",     "3782822463100059",  "3782-822463-10005",   1},
    CardCase{"amex in lower case",      "amex",     "378282246310005",   "3782-822463-10005",   0},
    CardCase{"a letter",                "VISA",     "41a1",              "411",                 1},
    CardCase{"a slash",                 "VISA",     "41/1",              "411",                 1},
    CardCase{"a blank",                 "VISA",     "4111 1",            "4111-1",              1},
    CardCase{"a typed dash stays",      "VISA",     "4111-1111",         "4111-1111",           0},
    CardCase{"a dash off the boundary", "VISA",     "41-11",             "41-1-1",              0}), caseName<CardCase>);
// clang-format on

// A paste into the card number or the date, after the payment type and the card number
// typed before it; the date is pasted once the card number is left.
struct PasteCase {
    const char* name;
    const char* type;
    const char* card;
    const char* date;
    const char* shownCard;
    const char* shownDate;  // nullptr: the date stays closed
    // The sum for both pastes. A paste beeps once however many characters it loses: the three
    // blanks in "4111 1111 1111 1111" cost one beep, a card and a date that are both too long cost
    // two.
    int beeps;
};

void PrintTo(const PasteCase& c, std::ostream* out) {
    *out << c.name;
}

class PastedPayment : public Payment, public ::testing::WithParamInterface<PasteCase> {};

// Unlike typing, a paste is grouped by its digits: "41-11-11-11-11-11-11-11" loses its own dashes
// without a beep and comes out in fours, and "3782-8224-6310-005" is regrouped 4-6-5 for AMEX. Tab
// then leaves the field, which opens the date if the number is complete.
TEST_P(PastedPayment, IsTakenAsTypedKeyByKeyCountingTheCardsDigits) {
    const PasteCase& c = GetParam();
    clerk.typeInto(form->cb_payment_type, c.type);
    clerk.paste(form->tf_card_number, c.card);
    EXPECT_EQ(form->tf_card_number->Text(), c.shownCard);
    EXPECT_EQ(form->tf_card_number->SelStart(), form->tf_card_number->Text().size());
    clerk.pressKey(form->tf_card_number, Qt::Key_Tab);
    ASSERT_EQ(form->tf_expiration_date->isEnabled(), c.shownDate != nullptr);
    if (c.shownDate) {
        clerk.paste(form->tf_expiration_date, c.date);
        EXPECT_EQ(form->tf_expiration_date->Text(), c.shownDate);
        // The complete dates in these cases lie in 2030, after the clock's 2026, so length alone
        // decides: "12/3" has four characters and keeps the button closed.
        EXPECT_EQ(form->pb_credit_check->isEnabled(), QString(c.shownDate).size() == 5);
    }
    EXPECT_EQ(beeps(), c.beeps);
    EXPECT_TRUE(messages().empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Pastes, PastedPayment, ::testing::Values(
    PasteCase{"visa digits",             "VISA", "4111111111111111",         "1230",   "4111-1111-1111-1111", "12/30", 0},
    PasteCase{"visa as printed",         "VISA", "4111 1111 1111 1111",      "12/30",  "4111-1111-1111-1111", "12/30", 1},
    PasteCase{"visa with dashes",        "VISA", "4111-1111-1111-1111",      "1/30",   "4111-1111-1111-1111", "01/30", 0},
    PasteCase{"dashes off the groups",   "VISA", "41-11-11-11-11-11-11-11",  "12/3",   "4111-1111-1111-1111", "12/3",  0},
    PasteCase{"visa too long",           "VISA", "41111111111111112222",     "12/301", "4111-1111-1111-1111", "12/30", 2},
    PasteCase{"visa fifteen digits",     "VISA", "4111-1111-111-1111",       "",       "4111-1111-1111-111",  nullptr, 0},
    PasteCase{"amex digits",             "AMEX", "378282246310005",          "12-30",  "3782-822463-10005",   "12/30", 1},
    PasteCase{"amex grouped as visa",    "AMEX", "3782-8224-6310-005",       "1230",   "3782-822463-10005",   "12/30", 0},
    PasteCase{"letters",                 "VISA", "card",                     "",       "",                    nullptr, 1}),
    caseName<PasteCase>);
// clang-format on

// A paste is one change of the text: a bad date is said once, not once a key.
TEST_F(Payment, APastedBadDateIsSaidOnce) {
    clerk.typePayment(*form, "VISA", "4111111111111111", "");
    clerk.paste(form->tf_expiration_date, "1330");
    EXPECT_EQ(form->tf_expiration_date->Text(), "13/30");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "You have entered an invalid date");
    EXPECT_FALSE(form->pb_credit_check->isEnabled());
}

// Today's text fields take 32,767 characters: a paste that long is no chain of handlers.
TEST_F(Payment, ALongPasteOfLettersIsLeftOutAtOnce) {
    const QString letters(30000, QLatin1Char('x'));
    clerk.typeInto(form->cb_payment_type, "VISA");
    clerk.paste(form->tf_card_number, letters + "4111111111111111");
    EXPECT_EQ(form->tf_card_number->Text(), "4111-1111-1111-1111");
    clerk.pressKey(form->tf_card_number, Qt::Key_Tab);
    clerk.paste(form->tf_expiration_date, letters + "1230");
    EXPECT_EQ(form->tf_expiration_date->Text(), "12/30");
    // One for each paste, not one for each of the 60,000 letters.
    EXPECT_EQ(beeps(), 2);
    EXPECT_TRUE(form->pb_credit_check->isEnabled());
}

// The sixteenth digit completes the number but does not open the date; the next key does. The text
// then stays at sixteen digits and three dashes, which makes 19 characters.
TEST_F(Payment, TheDateOpensWithTheKeyAfterTheLastDigit) {
    clerk.typeInto(form->cb_payment_type, "VISA");
    clerk.type(form->tf_card_number, "4111111111111111");
    EXPECT_EQ(form->tf_card_number->Text().size(), 19);
    EXPECT_FALSE(form->tf_expiration_date->isEnabled());
    QTest::keyClick(form->tf_card_number, Qt::Key_2);  // taken out again
    EXPECT_EQ(form->tf_card_number->Text(), "4111-1111-1111-1111");
    EXPECT_TRUE(form->tf_expiration_date->isEnabled());
}

struct CompleteCase {
    const char* name;
    const char* type;
    const char* digits;
    bool complete;
};

void PrintTo(const CompleteCase& c, std::ostream* out) {
    *out << c.name;
}

class LeavingTheCard : public Payment, public ::testing::WithParamInterface<CompleteCase> {};

// A complete number has sixteen digits for VISA and fifteen for AMEX; one fewer keeps the date
// closed. The second half removes one more character and leaves the field again, which must change
// nothing: VISA cut to fifteen digits keeps an open date open.
TEST_P(LeavingTheCard, OpensTheDateForACompleteNumberOnly) {
    const CompleteCase& c = GetParam();
    clerk.typeInto(form->cb_payment_type, c.type);
    clerk.type(form->tf_card_number, c.digits);
    clerk.pressKey(form->tf_card_number, Qt::Key_Tab);
    EXPECT_EQ(form->tf_expiration_date->isEnabled(), c.complete);
    // Once open, the date stays open.
    clerk.type(form->tf_card_number, "");
    QTest::keyClick(form->tf_card_number, Qt::Key_Backspace);
    clerk.pressKey(form->tf_card_number, Qt::Key_Tab);
    EXPECT_EQ(form->tf_expiration_date->isEnabled(), c.complete);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Numbers, LeavingTheCard, ::testing::Values(
    CompleteCase{"visa sixteen digits",  "VISA", "4111111111111111", true},
    CompleteCase{"visa fifteen digits",  "VISA", "411111111111111",  false},
    CompleteCase{"amex fifteen digits",  "AMEX", "378282246310005",  true},
    CompleteCase{"amex fourteen digits", "AMEX", "37828224631000",   false}), caseName<CompleteCase>);
// clang-format on

struct DateCase {
    const char* name;
    const char* keys;
    const char* shown;
    int beeps;
};

void PrintTo(const DateCase& c, std::ostream* out) {
    *out << c.name;
}

class ExpirationDate : public Payment, public ::testing::WithParamInterface<DateCase> {};

// The slash comes with the third digit, so "123" shows "12/3". A slash after a single digit pads
// the month, so "1/" becomes "01/". A sixth character is refused with a beep, and so is a dash,
// which the card number accepts.
TEST_P(ExpirationDate, KeepsTheShapeMonthSlashYear) {
    const DateCase& c = GetParam();
    clerk.typePayment(*form, "VISA", "4111111111111111", c.keys);
    EXPECT_EQ(form->tf_expiration_date->Text(), c.shown);
    EXPECT_EQ(beeps(), c.beeps);
    EXPECT_EQ(form->tf_expiration_date->SelStart(), form->tf_expiration_date->Text().size());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, ExpirationDate, ::testing::Values(
    DateCase{"one and a slash",    "1/",     "01/",   0},
    DateCase{"three digits",       "123",    "12/3",  0},
    DateCase{"four digits",        "1230",   "12/30", 0},
    DateCase{"typed slash",        "12/30",  "12/30", 0},
    DateCase{"a sixth character",  "12/301", "12/30", 1},
    DateCase{"a letter",           "1a",     "1",     1},
    DateCase{"a dash",             "12-",    "12",    1}), caseName<DateCase>);
// clang-format on

TEST_F(Payment, EnteringTheDateSelectsItSoTypingReplacesIt) {
    clerk.typePayment(*form, "VISA", "4111111111111111", "12/30");
    // Setting the focus on a widget that already has it raises no focus event, so the focus goes
    // to the card number and comes back.
    form->tf_card_number->setFocus();
    form->tf_expiration_date->setFocus();
    ASSERT_TRUE(form->tf_expiration_date->hasFocus());
    EXPECT_EQ(form->tf_expiration_date->SelStart(), 0);
    EXPECT_EQ(form->tf_expiration_date->SelLength(), 5);
    // A full date refuses a sixth character, so these keys get in only because they replace the
    // selection.
    QTest::keyClicks(form->tf_expiration_date, "0731");
    EXPECT_EQ(form->tf_expiration_date->Text(), "07/31");
}

struct VerifyCase {
    const char* name;
    QDate today;
    const char* date;
    bool accepted;
    const char* message;  // "" for none
    const char* title;
};

void PrintTo(const VerifyCase& c, std::ostream* out) {
    *out << c.name;
}

class Expiry : public Payment, public ::testing::WithParamInterface<VerifyCase> {};

// The form is already loaded when today changes, so the check has to ask for the date when it
// runs. An accepted date opens the credit check silently; a refused one keeps it closed and brings
// one warning.
TEST_P(Expiry, DecidesTheCreditCheck) {
    const VerifyCase& c = GetParam();
    clerk.program.recorder.today = c.today;
    clerk.typePayment(*form, "VISA", "4111111111111111", c.date);
    EXPECT_EQ(form->pb_credit_check->isEnabled(), c.accepted);
    EXPECT_FALSE(form->pb_thank_you->isEnabled());
    if (*c.message) {
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].text, c.message);
        EXPECT_EQ(messages()[0].style, MB_ICONWARNING);
        EXPECT_EQ(messages()[0].title, c.title);
        // The date stays for the clerk to correct.
        EXPECT_EQ(form->tf_expiration_date->Text(), c.date);
    } else {
        EXPECT_TRUE(messages().empty());
        EXPECT_TRUE(form->pb_credit_check->Default());
    }
}

// Two-digit years fall in a window from 50 years before today's year to 49 after it. In 2026, 75
// means 2075 and passes, while 76 means 1976 and has expired; in 2080, 29 means 2129 and 30 means
// 2030. A card is good through its month, so on 15 June 2026 "06/26" passes and "05/26" does not.
const QDate k2026(2026, 6, 15);
const char* const kExpired = "Credit card has expired";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Dates, Expiry, ::testing::Values(
    VerifyCase{"month thirteen",            k2026,             "13/30", false, "You have entered an invalid date", "Credit Card Expiration"},
    VerifyCase{"month thirteen this year",  k2026,             "13/26", false, "You have entered an invalid date", "Credit Card Expiration"},
    VerifyCase{"month zero of a later year", k2026,            "00/30", true,  "", ""},
    VerifyCase{"this month",                k2026,             "06/26", true,  "", ""},
    VerifyCase{"next month",                k2026,             "07/26", true,  "", ""},
    VerifyCase{"last month",                k2026,             "05/26", false, kExpired, "Credit Card Expriation"},
    VerifyCase{"last year",                 k2026,             "12/25", false, kExpired, "Credit Card Expiration"},
    VerifyCase{"thirty is 2030",            k2026,             "01/30", true,  "", ""},
    VerifyCase{"five is 2005",              k2026,             "12/05", false, kExpired, "Credit Card Expiration"},
    VerifyCase{"ninety nine is 1999",       k2026,             "12/99", false, kExpired, "Credit Card Expiration"},
    VerifyCase{"49 years ahead",            k2026,             "01/75", true,  "", ""},
    VerifyCase{"50 years back",             k2026,             "12/76", false, kExpired, "Credit Card Expiration"},
    VerifyCase{"new century ahead",         QDate(2080, 1, 1), "01/29", true,  "", ""},
    VerifyCase{"new century back",          QDate(2080, 1, 1), "12/30", false, kExpired, "Credit Card Expiration"},
    VerifyCase{"last century back",         QDate(2000, 3, 1), "01/49", true,  "", ""},
    VerifyCase{"last century ahead",        QDate(2000, 3, 1), "12/50", false, kExpired, "Credit Card Expiration"}),
    caseName<VerifyCase>);
// clang-format on

TEST_F(Payment, ACorrectedDateOpensTheCreditCheckAndABadOneClosesItAgain) {
    // Walks the date through "05/26", "05/2", "05/27" and "05/2" again. The button follows the
    // text, while the message count stays at one: an unfinished date closes the button without a
    // word.
    clerk.typePayment(*form, "VISA", "4111111111111111", "05/26");
    EXPECT_FALSE(form->pb_credit_check->isEnabled());
    QTest::keyClick(form->tf_expiration_date, Qt::Key_Backspace);
    QTest::keyClicks(form->tf_expiration_date, "7");
    EXPECT_TRUE(form->pb_credit_check->isEnabled());
    QTest::keyClick(form->tf_expiration_date, Qt::Key_Backspace);
    EXPECT_FALSE(form->pb_credit_check->isEnabled());
    EXPECT_EQ(messages().size(), 1u);
}

// The credit check asks for less than opening the date does: once the date is open, a number cut
// from 19 characters to the six of "4111-1" still passes, but an empty one does not.
TEST_F(Payment, AShortenedCardNumberStillCountsAnEmptyOneDoesNot) {
    clerk.typePayment(*form, "VISA", "4111111111111111", "");
    ASSERT_TRUE(form->tf_expiration_date->isEnabled());
    clerk.type(form->tf_card_number, "");
    for (int i = 0; i < 13; ++i) {
        QTest::keyClick(form->tf_card_number, Qt::Key_Backspace);
    }
    EXPECT_EQ(form->tf_card_number->Text(), "4111-1");
    clerk.type(form->tf_expiration_date, "12/30");
    EXPECT_TRUE(form->pb_credit_check->isEnabled());
    EXPECT_TRUE(form->tf_expiration_date->isEnabled());

    form->tf_card_number->setText("");
    clerk.type(form->tf_expiration_date, "");
    // The verdict is renewed when the date changes, so its last character is removed and typed
    // again, which ends at "12/30" as before.
    QTest::keyClick(form->tf_expiration_date, Qt::Key_Backspace);
    QTest::keyClicks(form->tf_expiration_date, "0");
    EXPECT_FALSE(form->pb_credit_check->isEnabled());
}

TEST_F(Payment, AnotherPaymentTypeGroupsOnlyTheDigitsThatFollow) {
    clerk.typeInto(form->cb_payment_type, "VISA");
    clerk.type(form->tf_card_number, "12345678");
    EXPECT_EQ(form->tf_card_number->Text(), "1234-5678");
    form->cb_payment_type->setText("AMEX");
    clerk.type(form->tf_card_number, "9");
    // Nothing is regrouped, and no dash comes at ten characters as it would for VISA.
    EXPECT_EQ(form->tf_card_number->Text(), "1234-56789");
    // The second AMEX group is full at "1234-567890", eleven characters, so the dash comes with
    // the 1.
    QTest::keyClicks(form->tf_card_number, "01");
    EXPECT_EQ(form->tf_card_number->Text(), "1234-567890-1");
}

}  // namespace
