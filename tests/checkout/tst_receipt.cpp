// "&Print Receipt" on the place order form: the confirmed order on paper for the
// customer, with no more of the card than its last four digits.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>

#include "app/OLV.h"
#include "checkout/PlaceOrder.h"
#include "tests/checkout/CheckoutClerk.h"
#include "tests/support/FormChecks.h"
#include "tests/support/PdfText.h"
#include "tests/support/RecordingDialogs.h"
#include "tests/support/RecordingServices.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/TextBox.h"

namespace {

const QString kOrder = QStringLiteral("O'NP01-02");
const QString kCard = QStringLiteral("378282246310005");

class Receipt : public ::testing::Test {
protected:
    // The date is pinned before an order is stored, so the receipt has a known day to show and the
    // 09/29 cards lie ahead of it. The first order, whose number differs from the second in its
    // last digit alone, is a foil: its PEN line must stay off the receipt.
    Receipt() {
        clerk.program.recorder.today = QDate(2026, 6, 15);
        clerk.storeOrder(QStringLiteral("O'NP01-01"), {{1004, "PEN", 9, "1"}});
        clerk.storeOrder(
            kOrder, {{1001, "LAMP", 1, "10"}, {1002, "DESK", 2, "20"}, {1003, "BOOK", 3, "5"}});
        form = clerk.placeOrder(kOrder);
        // Throwing is the way out here because the ASSERT macros return from the function they
        // stand in, which a constructor does not allow.
        if (!form) {
            throw std::runtime_error("the place order form did not load");
        }
    }

    CheckoutClerk clerk;
    PlaceOrder* form = nullptr;
};

}  // namespace

TEST_F(Receipt, HoldsTheLinesTotalsPaymentAndConfirmationAndOnlyTheCardsLastFourDigits) {
    clerk.typePayment(*form, "amex", kCard, "09/29");
    clerk.runCreditCheck(*form);
    const QString confirmation = form->tf_confirmation->Text();
    ASSERT_EQ(confirmation.size(), 6);
    // Read after the credit check and before printing, so the comparison at the end covers what
    // printing does and nothing the check may have stored.
    const std::vector<LineFields> stored = storedLines();
    const QString pdf = clerk.program.folder.filePath("receipt.pdf");
    clerk.program.dialogs.printTo = pdf;
    // Qt matches an Alt shortcut against the active window, so the key press has to wait until the
    // form is that window.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QTest::keyClick(form, Qt::Key_P, Qt::AltModifier);

    ASSERT_EQ(clerk.program.dialogs.printedTitles, QStringList{"Receipt"});
    const QString text = pdfText(pdf);
    for (const QString& expected :
         {QStringLiteral("Receipt"), kOrder, form->tf_name->Text().trimmed(),
          QStringLiteral("O'NP01"), QStringLiteral("2026-06-15"), QStringLiteral("AMEX"),
          QStringLiteral("ending in 0005"), confirmation}) {
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text;
    }
    // Each row ends in quantity times unit price: 2 DESK at 20.00 give 40.00. The products 10.00,
    // 40.00 and 15.00 make the 65.00 looked for below, and 65.00 + 2.93 + 4.50 is the total cost
    // of 72.43.
    EXPECT_TRUE(text.contains(printedRow({"1001", "LAMP", "1", "$ 10.00", "$ 10.00"}))) << text;
    EXPECT_TRUE(text.contains(printedRow({"1002", "DESK", "2", "$ 20.00", "$ 40.00"}))) << text;
    EXPECT_TRUE(text.contains(printedRow({"1003", "BOOK", "3", "$ 5.00", "$ 15.00"}))) << text;
    EXPECT_FALSE(text.contains("PEN")) << "a line of another order";
    for (const char* total : {"Product Total:\\s+\\$ 65\\.00", "Tax:\\s+\\$ 2\\.93",
                              "S/H:\\s+\\$ 4\\.50", "Total Cost:\\s+\\$ 72\\.43"}) {
        EXPECT_TRUE(text.contains(QRegularExpression(total))) << total << "\n" << text;
    }
    // No five digits of the card in a row, however they were grouped when typed.
    for (qsizetype i = 0; i + 5 <= kCard.size(); ++i) {
        // The 15 digits give eleven windows, from 37828 to 10005. Joined with an optional blank or
        // hyphen, the pattern for the first also finds 3782 8. The permitted ending 0005 is one
        // digit too short to match.
        QStringList digits;
        for (const QChar digit : kCard.mid(i, 5)) {
            digits << QString(digit);
        }
        EXPECT_FALSE(text.contains(QRegularExpression(digits.join("[ -]?")))) << kCard.mid(i, 5);
    }
    EXPECT_TRUE(clerk.program.recorder.messages.empty());
    EXPECT_EQ(storedLines(), stored) << "printing wrote to the file";
    EXPECT_TRUE(form->pb_thank_you->isEnabled());
}

TEST_F(Receipt, IsOfferedOnceTheCreditCheckHasConfirmedTheOrder) {
    EXPECT_FALSE(form->pb_print_receipt->isEnabled());
    clerk.typePayment(*form, "visa", "4242424242424242", "09/29");
    ASSERT_TRUE(form->pb_credit_check->isEnabled());
    EXPECT_FALSE(form->pb_print_receipt->isEnabled());
    clerk.runCreditCheck(*form);
    EXPECT_TRUE(form->pb_print_receipt->isEnabled());
    EXPECT_TRUE(form->pb_thank_you->hasFocus()) << "Enter still confirms the order";

    EXPECT_TRUE(controlsOverlapping(*form->pb_print_receipt).isEmpty())
        << controlsOverlapping(*form->pb_print_receipt).join(", ").toStdString();
    EXPECT_TRUE(form->rect().contains(form->pb_print_receipt->geometry()));
    // Alt+P must mean this button alone, so neither another control of the form nor a menu of the
    // main window may claim the letter.
    EXPECT_TRUE(accessKeyClashes(*form).isEmpty()) << accessKeyClashes(*form).join("; ");
    EXPECT_TRUE(captionsWithAccessKey(*clerk.program.main().menuBar(), 'P').isEmpty());
}
