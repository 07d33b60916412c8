// The keyboard between the main menu and the task forms: a form's own access keys, and
// the ways to the menu bar and back.
#include <functional>
#include <ostream>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "app/About.h"
#include "app/OLV.h"
#include "checkout/PlaceOrder.h"
#include "customers/CustomerInformation.h"
#include "fulfilment/ShipOrder.h"
#include "ordering/OrderItem.h"
#include "tests/fulfilment/FulfilmentClerk.h"
#include "tests/support/DatabaseFile.h"
#include "ui/FormRegistry.h"
#include "ui/MainWindow.h"
#include "ui/OptionButton.h"
#include "ui/TextBox.h"

namespace {

// The lines of the order the clerk started for SMIJ01 (the demo file holds SMIJ01-01).
StoredRecords newOrderLines() {
    return storedRecords(
        QStringLiteral("SELECT total_cost FROM ordb WHERE customer_number = 'SMIJ01' "
                       "AND order_number <> 'SMIJ01-01'"));
}

// An access key of a task form that a menu title of the main window shares; the form's
// control must take it.
struct SharedKey {
    const char* name;
    std::function<void(FulfilmentClerk&)> open;
    Qt::Key key;
    std::function<void(FulfilmentClerk&)> check;
};

void PrintTo(const SharedKey& c, std::ostream* out) {
    *out << c.name;
}

// clang-format off
const SharedKey kSharedKeys[] = {
    {"Place Order beside the Order menu",
     [](FulfilmentClerk& clerk) { clerk.startOrder("SMIJ01"); clerk.orderItem(1001, "2"); },
     Qt::Key_O,
     [](FulfilmentClerk&) {
         ASSERT_NE(forms.loaded<PlaceOrder>(), nullptr);
         const StoredRecords lines = newOrderLines();
         ASSERT_EQ(lines.rows.size(), 1u);
         EXPECT_NE(lines.rows[0][0].text(), "-1") << "Place Order wrote the totals";
     }},
    {"Cancel beside the Customer menu",
     [](FulfilmentClerk& clerk) { clerk.startOrder("SMIJ01"); clerk.orderItem(1001, "2"); },
     Qt::Key_C,
     [](FulfilmentClerk&) {
         EXPECT_EQ(forms.loaded<OrderItem>(), nullptr);
         EXPECT_TRUE(newOrderLines().rows.empty()) << "the order's lines were deleted";
     }},
    {"OK of the about box beside the Order menu",
     [](FulfilmentClerk& clerk) { clerk.program.menu("mnu_about").trigger(); },
     Qt::Key_O,
     [](FulfilmentClerk&) { EXPECT_EQ(forms.loaded<About>(), nullptr); }},
    {"Clear of Ship Order beside the Customer menu",
     [](FulfilmentClerk& clerk) { clerk.type(clerk.openShipOrder().tf_order_number, "JOHR"); },
     Qt::Key_C,
     [](FulfilmentClerk&) { EXPECT_EQ(forms.loaded<ShipOrder>()->tf_order_number->Text(), ""); }},
    {"Shipped of Ship Order beside the Help menu",
     [](FulfilmentClerk& clerk) { clerk.type(clerk.openShipOrder().tf_order_number, "JOHR"); },
     Qt::Key_H,
     [](FulfilmentClerk&) { EXPECT_TRUE(forms.loaded<ShipOrder>()->rb_shipped->Value()); }},
};
// clang-format on

class FormAccessKeys : public ::testing::TestWithParam<SharedKey> {};

TEST_P(FormAccessKeys, PressTheFormsControlWhereAMenuTitleSharesTheLetter) {
    const SharedKey& c = GetParam();
    FulfilmentClerk clerk;
    c.open(clerk);
    ASSERT_NE(Form::of(QApplication::focusWidget()), nullptr) << "a task form has the focus";

    clerk.press(c.key, Qt::AltModifier);

    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu opened";
    c.check(clerk);
}

INSTANTIATE_TEST_SUITE_P(MenuTitles, FormAccessKeys, ::testing::ValuesIn(kSharedKeys), CaseName());

// Alt pressed and released alone, as the keyboard sends it to the focused control.
void tapAlt() {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyPress(focus, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(focus, Qt::Key_Alt, Qt::NoModifier);
}

// A way to the menus from a box of the customer form, the menu it opens (none: the menu
// bar only takes the keys), then one Escape.
struct WayToTheMenus {
    const char* name;
    std::function<void(Clerk&)> go;
    const char* opens;
};

void PrintTo(const WayToTheMenus& c, std::ostream* out) {
    *out << c.name;
}

// clang-format off
const WayToTheMenus kWays[] = {
    {"Alt alone",                  [](Clerk&) { tapAlt(); },                                             nullptr},
    {"Alt alone then a menu key",  [](Clerk& clerk) { tapAlt(); clerk.press(Qt::Key_O); },              "mnu_order"},
    {"F10",                        [](Clerk& clerk) { clerk.press(Qt::Key_F10); },                       "mnu_file"},
    {"a menu key no form claims",  [](Clerk& clerk) { clerk.press(Qt::Key_F, Qt::AltModifier); },        "mnu_file"},
    {"a menu key, then the next",  [](Clerk& clerk) { clerk.press(Qt::Key_F, Qt::AltModifier); clerk.press(Qt::Key_Right); }, "mnu_customer"},
};
// clang-format on

class MenuBarKeys : public ::testing::TestWithParam<WayToTheMenus> {};

TEST_P(MenuBarKeys, ReachTheMenusAndOneEscapeGivesTheKeysBackToTheForm) {
    const WayToTheMenus& c = GetParam();
    Clerk clerk(WorkFolder::Inventory);
    CustomerInformation& form = clerk.program.customerForm();
    clerk.type(form.tf_last_name, "Smi");

    c.go(clerk);

    QMenuBar& bar = *clerk.program.main().menuBar();
    const QWidget* popup = QApplication::activePopupWidget();
    if (c.opens) {
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->objectName(), c.opens);
    } else {
        EXPECT_EQ(popup, nullptr);
        EXPECT_TRUE(bar.hasFocus()) << "the menu bar takes the keys";
    }

    clerk.press(Qt::Key_Escape);
    clerk.press(Qt::Key_T);

    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), form.tf_last_name);
    EXPECT_EQ(form.tf_last_name->Text(), "Smit");
}

INSTANTIATE_TEST_SUITE_P(Ways, MenuBarKeys, ::testing::ValuesIn(kWays), CaseName());

}  // namespace
