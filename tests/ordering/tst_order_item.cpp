#include <string>

#include <gtest/gtest.h>

#include <QAction>

#include "app/OLV.h"
#include "customers/CustomerInformation.h"
#include "ordering/OrderItem.h"
#include "tests/ordering/OrderClerk.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/RecordingServices.h"
#include "ui/TextBox.h"

namespace {

QStringList sequences(const QString& customer, int first, int last) {
    QStringList numbers;
    for (int i = first; i <= last; ++i) {
        numbers << customer + QStringLiteral("-%1").arg(i, 2, 10, QLatin1Char('0'));
    }
    return numbers;
}

// A customer's stored order numbers and the number the next order gets; an empty one
// means that none is left.
struct NumberCase {
    const char* name;
    const char* customer;
    bool storeCustomerFirst;  // not one of the demo's customers
    QStringList stored;
    const char* next;
};

void PrintTo(const NumberCase& c, std::ostream* out) {
    *out << c.name;
}

// clang-format off
const NumberCase kNumbers[] = {
    {"a customer without orders",          "GARM01",   false, {},                               "GARM01-01"},
    {"after the demo's shipped order",     "SMIJ01",   false, {},                               "SMIJ01-02"},
    {"another customer's orders",          "SMIJ02",   false, {},                               "SMIJ02-01"},
    {"after 09",                           "GARM01",   false, {"GARM01-08", "GARM01-09"},       "GARM01-10"},
    {"gaps are never filled",              "GARM01",   false, {"GARM01-03", "GARM01-12"},       "GARM01-13"},
    {"after 99 stored orders",             "GARM01",   false, sequences("GARM01", 1, 99),       "GARM01-100"},
    {"after 100 stored orders",            "GARM01",   false, sequences("GARM01", 1, 100),      "GARM01-101"},
    {"100 sorts before 99 as text",        "GARM01",   false, {"GARM01-100", "GARM01-99"},      "GARM01-101"},
    {"a quote in the customer number",     "O'NP01",   false, {"O'NP01-01", "O'NP01-02"},       "O'NP01-03"},
    {"sequences that are not digits",      "GARM01",   false, {"GARM01-0A", "GARM01-", "GARM01"}, "GARM01-01"},
    {"an eight-character customer number", "SMIJ1000", true,  {"SMIJ1000-01"},                 "SMIJ1000-02"},
    {"the longest number",                 "SMIJ1000", true,  {"SMIJ1000-9998"},               "SMIJ1000-9999"},
    {"no sequence left",                   "SMIJ1000", true,  {"SMIJ1000-9999"},               ""},
    {"a sequence too long to read",        "SMIJ1000", true,  {"SMIJ1000-123456789012345678901"}, ""},
};
// clang-format on

class OrderNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(OrderNumbers, TheNextIsOneMoreThanTheGreatestStored) {
    const NumberCase& c = GetParam();
    OrderClerk clerk;
    if (c.storeCustomerFirst) {
        storeCustomer(c.customer, "JO", "SMITH");
    }
    storeLines(c.customer, c.stored);
    OrderItem& form = clerk.startOrder(c.customer);

    EXPECT_EQ(form.tf_order_number->Text(), c.next);
    EXPECT_EQ(form.tf_customer_number->Text(), c.customer);
    const std::vector<RecordingServices::Message>& messages = clerk.program.recorder.messages;
    if (QString(c.next).isEmpty()) {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QStringLiteral("Customer %1 has no order number left; no "
                                                   "order can be taken")
                                        .arg(c.customer));
        EXPECT_EQ(messages[0].style, 0x30);
    } else {
        EXPECT_TRUE(messages.empty()) << messages[0].text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Stored, OrderNumbers, ::testing::ValuesIn(kNumbers),
                         [](const ::testing::TestParamInfo<NumberCase>& info) {
                             std::string name = info.param.name;
                             std::erase_if(name, [](char ch) { return !std::isalnum(ch); });
                             return name;
                         });

TEST(OrderItemLoad, OrderItemShowsTheCustomerCentredAndUnloadsTheCustomerForm) {
    OrderClerk clerk;
    OrderItem& form = clerk.startOrder("JOHR01");
    EXPECT_EQ(form.tf_name->Text(), "ROBERT JOHNSON");
    EXPECT_EQ(form.tf_customer_number->Text(), "JOHR01");
    EXPECT_EQ(form.tf_order_number->Text(), "JOHR01-02");
    EXPECT_EQ(form.Left(), (clerk.program.main().Width() - form.Width()) / 2);
    EXPECT_EQ(form.Top(), 200);
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(forms.loaded<CustomerInformation>(), nullptr);
    EXPECT_FALSE(clerk.program.menu("mnu_order_item").isEnabled());
    EXPECT_TRUE(form.tf_order_number->isReadOnly());

    // The item area is ready for a search.
    EXPECT_TRUE(form.pb_search->isEnabled());
    EXPECT_TRUE(form.pb_search->Default());
    EXPECT_FALSE(form.pb_clear->isEnabled());
    EXPECT_FALSE(form.pb_order_item->isEnabled());
    EXPECT_FALSE(form.pb_place_order->isEnabled());
    EXPECT_FALSE(form.tf_quantity->isEnabled());
    EXPECT_TRUE(form.tf_item_name->isEnabled());
    EXPECT_TRUE(form.tf_item_number->isEnabled());
}

TEST(OrderItemLoad, ANewlyAddedCustomerGetsTheFirstOrder) {
    OrderClerk clerk(WorkFolder::Inventory);
    CustomerInformation& customer = clerk.program.customerForm();
    for (const auto& [box, text] : std::initializer_list<std::pair<TextBox*, QString>>{
             {customer.tf_first_name, "ann"},
             {customer.tf_last_name, "o'li"},
             {customer.tf_address1, "1 a st"},
             {customer.tf_city, "x"},
             {customer.tf_state, "me"},
             {customer.tf_zip_code, "04101"},
             {customer.tf_phone_number, "2075550112"}}) {
        clerk.type(box, text);
    }
    ASSERT_FALSE(clerk.program.menu("mnu_order_item").isEnabled())
        << "a new customer is added first";
    clerk.click(customer.pb_update);
    clerk.program.menu("mnu_order_item").trigger();

    OrderItem& form = clerk.orderForm();
    EXPECT_EQ(form.tf_name->Text(), "ANN O'LI");
    EXPECT_EQ(form.tf_customer_number->Text(), "O'LA01");
    EXPECT_EQ(form.tf_order_number->Text(), "O'LA01-01");
    EXPECT_EQ(clerk.program.main().cidata.recordset()->Fields("customer_number").text(), "O'LA01");
}

// The five fields of the item area, filled (1) or empty (0) in the order item name,
// item number, unit price, quantity, number in stock.
struct EnableCase {
    const char* name;
    const char* filled;
    bool orderHasLine;
    bool orderItem, placeOrder, clear;
};

void PrintTo(const EnableCase& c, std::ostream* out) {
    *out << c.name;
}

// clang-format off
const EnableCase kEnables[] = {
    //  name                                filled   line   order  place  clear
    {"empty, nothing stored",               "00000", false, false, false, false},
    {"empty, a line stored",                "00000", true,  false, true,  false},
    {"only the name",                       "10000", true,  false, false, true},
    {"only the quantity",                   "00010", false, false, false, true},
    {"only the stock",                      "00001", true,  false, false, true},
    {"all but the quantity",                "11101", true,  false, false, true},
    {"all but the stock",                   "11110", false, false, false, true},
    {"all five, nothing stored",            "11111", false, true,  true,  true},
    {"all five, a line stored",             "11111", true,  true,  true,  true},
};
// clang-format on

class ItemAreaEnables : public ::testing::TestWithParam<EnableCase> {};

TEST_P(ItemAreaEnables, FollowTheFiveFields) {
    const EnableCase& c = GetParam();
    OrderClerk clerk;
    OrderItem& form = clerk.startOrder("GARM01");
    if (c.orderHasLine) {
        storeLines("GARM01", {form.tf_order_number->Text()});
    }
    TextBox* const fields[] = {form.tf_item_name, form.tf_item_number, form.tf_unit_price,
                               form.tf_quantity, form.tf_number_in_stock};
    // Filled first and emptied after, as a cleared or retyped area is, so that the
    // last change decides.
    for (TextBox* field : fields) {
        field->setText("1");
    }
    for (int i = 0; i < 5; ++i) {
        if (c.filled[i] == '0') {
            fields[i]->setText("");
        }
    }
    EXPECT_EQ(form.OkToOrder(), QString(c.filled) == "11111");
    EXPECT_EQ(form.pb_order_item->isEnabled(), c.orderItem);
    EXPECT_EQ(form.pb_place_order->isEnabled(), c.placeOrder);
    EXPECT_EQ(form.pb_clear->isEnabled(), c.clear);
    EXPECT_EQ(form.pb_order_item->Default(), c.orderItem);
    EXPECT_EQ(form.pb_search->Default(), !c.orderItem);
}

INSTANTIATE_TEST_SUITE_P(Fields, ItemAreaEnables, ::testing::ValuesIn(kEnables),
                         [](const ::testing::TestParamInfo<EnableCase>& info) {
                             std::string name = info.param.name;
                             std::erase_if(name, [](char ch) { return !std::isalnum(ch); });
                             return name;
                         });

TEST(OrderItemClear, LeavesPlaceOrderEnabledExactlyWhenTheOrderHasALine) {
    for (const bool hasLine : {false, true}) {
        OrderClerk clerk;
        OrderItem& form = clerk.startOrder("GARM01");
        if (hasLine) {
            storeLines("GARM01", {form.tf_order_number->Text()});
        }
        // A line stored for another order of the customer does not count.
        storeLines("GARM01", {"GARM01-77"});
        for (TextBox* field : {form.tf_item_name, form.tf_item_number, form.tf_unit_price,
                               form.tf_quantity, form.tf_number_in_stock}) {
            field->setText("1");
        }
        ASSERT_TRUE(form.pb_place_order->isEnabled());
        clerk.click(form.pb_clear);
        EXPECT_EQ(form.pb_place_order->isEnabled(), hasLine) << "stored line: " << hasLine;
        EXPECT_FALSE(form.pb_clear->isEnabled());
        EXPECT_FALSE(form.pb_order_item->isEnabled());
        EXPECT_TRUE(form.pb_search->Default());
    }
}

}  // namespace
