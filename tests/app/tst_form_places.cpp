// Where the task forms open in the main window: at their given places, moved just enough
// where a given place would put part of a form out of sight.
#include <functional>
#include <ostream>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/OLV.h"
#include "customers/CustomerInformation.h"
#include "fulfilment/OrderLineSearch.h"
#include "fulfilment/ShipOrder.h"
#include "fulfilment/ShipStatus.h"
#include "ordering/ItemSearch.h"
#include "ordering/OrderItem.h"
#include "tests/fulfilment/FulfilmentClerk.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/FormRegistry.h"
#include "ui/MainWindow.h"
#include "ui/TextBox.h"

namespace {

// A form as the clerk opens it, and the axes on which its given place would put part of
// it out of the main window's sight.
struct Opened {
    const char* name;
    std::function<Form*(FulfilmentClerk&)> open;
    bool movesLeft;
    bool movesUp;
};

void PrintTo(const Opened& c, std::ostream* out) {
    *out << c.name;
}

Form* searchCustomers(FulfilmentClerk& clerk) {
    clerk.click(clerk.program.customerForm().pb_search);
    return forms.byName("CustomerSearch");
}

Form* searchItems(FulfilmentClerk& clerk) {
    clerk.startOrder("SMIJ01");
    return clerk.searchItems("", "");
}

// clang-format off
const Opened kForms[] = {
    //  name                    open                                                               left   up
    {"Customer Search",       searchCustomers,                                                     true,  false},
    {"Item Search",           searchItems,                                                         true,  false},
    {"Order Search",          [](FulfilmentClerk& c) -> Form* { c.openShipOrder(); return c.searchOrders(""); },   true,  true},
    {"Order Status Search",   [](FulfilmentClerk& c) -> Form* { c.openShipStatus(); return c.searchStatus(""); },  false, true},
    {"Customer Information",   [](FulfilmentClerk& c) -> Form* { return &c.program.customerForm(); },               false, false},
    {"Ship Order",            [](FulfilmentClerk& c) -> Form* { return &c.openShipOrder(); },                       false, true},
    {"Order Item",            [](FulfilmentClerk& c) -> Form* { return &c.startOrder("SMIJ01"); },                  false, false},
};
// clang-format on

class FormPlaces : public ::testing::TestWithParam<Opened> {};

TEST_P(FormPlaces, EveryFormOpensWhollyInSightMovedNoMoreThanNeeded) {
    const Opened& c = GetParam();
    FulfilmentClerk clerk;
    Form* form = c.open(clerk);
    ASSERT_NE(form, nullptr);
    const QRect sight = clerk.program.main().mdiArea().viewport()->rect();
    const QRect window = form->subWindow()->geometry();

    EXPECT_TRUE(sight.contains(window))
        << "in sight " << sight.width() << "x" << sight.height() << ", the form at " << window.x()
        << "," << window.y() << " " << window.width() << "x" << window.height();
    for (const QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(form)) {
            const QRect shown(button->mapTo(form->subWindow(), QPoint()) + window.topLeft(),
                              button->size());
            EXPECT_TRUE(sight.contains(shown)) << button->objectName().toStdString();
        }
    }
    // A moved form touches the edge it would have crossed; the other keeps its place.
    EXPECT_EQ(window.right() == sight.right(), c.movesLeft);
    EXPECT_EQ(window.bottom() == sight.bottom(), c.movesUp);
}

INSTANTIATE_TEST_SUITE_P(TaskForms, FormPlaces, ::testing::ValuesIn(kForms), CaseName());

// The given place is read back where the form was not moved on that axis.
TEST(FormPlaces, AMovedFormKeepsItsGivenPlaceOnTheAxisWhereItFits) {
    FulfilmentClerk clerk;
    Form* customers = searchCustomers(clerk);
    ASSERT_NE(customers, nullptr);
    EXPECT_EQ(customers->Top(), 1575);
    EXPECT_LT(customers->Left(), 4515);

    clerk.openShipStatus();
    Form* statuses = clerk.searchStatus("");
    ASSERT_NE(statuses, nullptr);
    EXPECT_EQ(statuses->Left(), 645);
    EXPECT_LT(statuses->Top(), 6360);
}

}  // namespace
