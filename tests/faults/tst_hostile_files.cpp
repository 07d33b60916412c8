#include <functional>

#include <gtest/gtest.h>

#include "checkout/PlaceOrder.h"
#include "data/Database.h"
#include "ordering/OrderItem.h"
#include "tests/checkout/CheckoutClerk.h"
#include "tests/faults/StoredOrders.h"
#include "tests/support/CaseName.h"
#include "tests/support/RecordingServices.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/MainWindow.h"
#include "ui/TextBox.h"

namespace {

std::shared_ptr<Database> shopFile() {
    return Database::open(QStringLiteral("olv.mdb"));
}

// What the file holds of customers and order lines, each value with its kind.
struct Tables {
    Tables() : cidb(tableRows(*shopFile(), "cidb")), ordb(tableRows(*shopFile(), "ordb")) {}
    bool operator==(const Tables&) const = default;
    std::vector<QStringList> cidb;
    std::vector<QStringList> ordb;
};

// A trigger another program puts into the file while the clerk works, and the store of
// the clerk's that runs into it.
struct HostileTrigger {
    const char* name;
    const char* trigger;
    // Brings the clerk to the moment before the click that stores.
    std::function<void(CheckoutClerk&)> prepare;
    std::function<void(CheckoutClerk&)> click;
    const char* refusal;  // what the message begins with
};

void PrintTo(const HostileTrigger& trigger, std::ostream* out) {
    *out << trigger.name;
}

const QString kOrder = QStringLiteral("LIXA01-01");

// clang-format off
const HostileTrigger kTriggers[] = {
    {"an item line dropped without a word",
     "CREATE TRIGGER drop_lines BEFORE INSERT ON ordb BEGIN SELECT RAISE(IGNORE); END",
     [](CheckoutClerk& c) {
         c.startOrder("SMIJ02");
         c.chooseItem(1012);
         c.type(c.orderForm().tf_quantity, "1");
     },
     [](CheckoutClerk& c) { c.click(c.orderForm().pb_order_item); },
     "The item line was not stored: "},
    {"a payment that deletes a customer and ships another order",
     "CREATE TRIGGER quietly AFTER UPDATE OF status ON ordb BEGIN "
     "DELETE FROM cidb WHERE customer_number = 'SMIJ01'; "
     "UPDATE ordb SET status = 'SHIPPED' WHERE order_number = 'JOHR01-01'; END",
     [](CheckoutClerk& c) {
         PlaceOrder* form = c.placeOrder(kOrder);
         ASSERT_NE(form, nullptr);
         c.typePayment(*form, "visa", "4111111111111111", "12/29");
         c.runCreditCheck(*form);
     },
     [](CheckoutClerk& c) { c.click(forms.get<PlaceOrder>().pb_thank_you); },
     "The payment of order LIXA01-01 was not stored"},
};
// clang-format on

class HostileTriggerAtWork : public ::testing::TestWithParam<HostileTrigger> {};

// The store that the file drops, or that changes other records with it, is refused, the
// clerk is told, and every customer and order line is as it was.
TEST_P(HostileTriggerAtWork, TheStoreIsRefusedAndNothingElseChanges) {
    CheckoutClerk clerk(WorkFolder::Demo);
    GetParam().prepare(clerk);
    ASSERT_TRUE(clerk.program.recorder.messages.empty());
    shopFile()->execute(QString::fromUtf8(GetParam().trigger));
    const Tables before;

    GetParam().click(clerk);

    const auto& messages = clerk.program.recorder.messages;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QString::fromUtf8(GetParam().refusal)))
        << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains("trigger")) << messages[0].text.toStdString();
    EXPECT_TRUE(Tables() == before) << "the file changed";
}

INSTANTIATE_TEST_SUITE_P(Triggers, HostileTriggerAtWork, ::testing::ValuesIn(kTriggers),
                         CaseName());

}  // namespace
