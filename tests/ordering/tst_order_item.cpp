/*
 * Drives the order item form the way a clerk would and then compares what the form shows, which
 * lines the file holds and which messages were recorded. Each test builds its own OrderClerk,
 * whose startOrder, chooseItem, orderItem, type and click carry the steps, while storeLines and
 * storedLines go to the order lines without the form. The tables feed parameterised tests, and
 * line() builds the full stored line that several tests expect. Loaded forms are shared through
 * the forms registry, so a reference to a form is good only until a step such as Cancel unloads
 * it.
 */
#include <string>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>

#include "app/OLV.h"
#include "checkout/PlaceOrder.h"
#include "customers/CustomerInformation.h"
#include "customers/CustomerSearch.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "ordering/ItemSearch.h"
#include "ordering/OrderItem.h"
#include "tests/ordering/OrderClerk.h"
#include "tests/support/FileDamage.h"
#include "tests/support/RecordingServices.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/PictureBox.h"
#include "ui/TextBox.h"

namespace {

// Builds the order numbers of one customer from first to last, both included; a first above last
// gives an empty list. Two digits are the least width, not the greatest: 9 becomes GARM01-09, 10
// becomes GARM01-10 and 100 becomes GARM01-100.
QStringList sequences(const QString& customer, int first, int last) {
    QStringList numbers;
    for (int i = first; i <= last; ++i) {
        // The arg call binds to the literal before the plus joins the strings, so a percent sign
        // in the customer number would not be taken for a place marker.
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
    // The order of the entries matters in one case: GARM01-100 is stored before GARM01-99, so
    // neither the last line stored nor the greatest text gives the right answer.
    QStringList stored;
    const char* next;
};

// GoogleTest finds this overload through the argument's type and prints the case's name in a
// failure; without it the struct would appear as raw bytes. The other case structs have one for
// the same reason.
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

// The greatest sequence has to be found by number. With 99 and 100 stored, the greatest text is
// GARM01-99, since '9' sorts after '1', and one more would give GARM01-100, which is already
// taken; the case expects 101. Sequences such as 0A or an empty one count for nothing, so that
// customer starts at 01. Gaps stay open: 03 and 12 stored give 13.
TEST_P(OrderNumbers, TheNextIsOneMoreThanTheGreatestStored) {
    const NumberCase& c = GetParam();
    OrderClerk clerk;
    if (c.storeCustomerFirst) {
        storeCustomer(c.customer, "JO", "SMITH");
    }
    // The customer and the old orders go in before the form opens, because the number checked
    // below is the one the form shows on opening.
    storeLines(c.customer, c.stored);
    OrderItem& form = clerk.startOrder(c.customer);

    EXPECT_EQ(form.tf_order_number->Text(), c.next);
    EXPECT_EQ(form.tf_customer_number->Text(), c.customer);
    const std::vector<RecordingServices::Message>& messages = clerk.program.recorder.messages;
    // An empty expected number selects the refusal. It covers both a stored 9999, after which no
    // sequence is left, and a sequence too long to read, where starting again at 01 could not be
    // told from a real first order.
    if (QString(c.next).isEmpty()) {
        // The size is asserted, not merely expected, since the lines below index the first message
        // and must not run on an empty list.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QStringLiteral("Customer %1 has no order number left; no "
                                                   "order can be taken")
                                        .arg(c.customer));
        EXPECT_EQ(messages[0].style, 0x30);
    } else {
        // The text after << is evaluated only when the check fails, which is when a first message
        // exists; on an empty list messages[0] is not reached. The same pattern is used in the
        // later tests.
        EXPECT_TRUE(messages.empty()) << messages[0].text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Stored, OrderNumbers, ::testing::ValuesIn(kNumbers), CaseName());

// Opening an order replaces the customer form with the order form, so the header has to be filled
// from the customer before that form is gone. The number ends in 02 because this customer already
// has an order on file.
TEST(OrderItemLoad, OrderItemShowsTheCustomerCentredAndUnloadsTheCustomerForm) {
    OrderClerk clerk;
    OrderItem& form = clerk.startOrder("JOHR01");
    EXPECT_EQ(form.tf_name->Text(), "ROBERT JOHNSON");
    EXPECT_EQ(form.tf_customer_number->Text(), "JOHR01");
    EXPECT_EQ(form.tf_order_number->Text(), "JOHR01-02");
    // Half of the width that the form leaves free in the main window lies to its left; the top is
    // a fixed distance and does not depend on the window's height.
    EXPECT_EQ(form.Left(), (clerk.program.main().Width() - form.Width()) / 2);
    EXPECT_EQ(form.Top(), 200);
    EXPECT_TRUE(form.Visible());
    // forms.loaded only looks: it gives nullptr for a form that is not loaded and does not load
    // one, so the check cannot bring the customer form back.
    EXPECT_EQ(forms.loaded<CustomerInformation>(), nullptr);
    EXPECT_FALSE(clerk.program.menu("mnu_order_item").isEnabled());
    EXPECT_TRUE(form.tf_order_number->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), form.tf_item_name) << "the clerk types the item first";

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

// The customer goes from the entry form to the file and from there to the order header. The text
// is typed in small letters and expected in capitals. The number O'LA01 is made of the first three
// characters of the last name, the first letter of the first name and 01, so its quote also has to
// pass through the lookup of the order number.
TEST(OrderItemLoad, ANewlyAddedCustomerGetsTheFirstOrder) {
    OrderClerk clerk(WorkFolder::Inventory);
    CustomerInformation& customer = clerk.program.customerForm();
    // The element type is spelled out because nested braces alone give the loop no type to deduce.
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
    // All fields are filled at this point, yet the order menu stays disabled until the Add button
    // has stored the customer.
    ASSERT_FALSE(clerk.program.menu("mnu_order_item").isEnabled())
        << "a new customer is added first";
    clerk.click(customer.pb_update);
    clerk.program.menu("mnu_order_item").trigger();

    OrderItem& form = clerk.orderForm();
    EXPECT_EQ(form.tf_name->Text(), "ANN O'LI");
    EXPECT_EQ(form.tf_customer_number->Text(), "O'LA01");
    EXPECT_EQ(form.tf_order_number->Text(), "O'LA01-01");
    // The main window's cidata has to stand on the record just added, not on one that was current
    // before, because the open order depends on that customer.
    EXPECT_EQ(clerk.program.main().cidata.recordset()->Fields("customer_number").text(), "O'LA01");
}

// The customer form cannot store the customer (its number is not on file): no order is
// opened for a customer that cidata does not hold.
TEST(OrderItemLoad, NoOrderForACustomerThatWasNotStored) {
    // Unlike in the test before, the menu is enabled here although the number is not on file. The
    // refusal therefore has to come from the menu's action itself, which tries to store the
    // customer and must stop when that fails.
    OrderClerk clerk;
    CustomerInformation& customer = clerk.program.customerForm();
    clerk.type(customer.tf_customer_number, "smij");
    clerk.click(customer.pb_search);
    ASSERT_NE(forms.loaded<CustomerSearch>(), nullptr);
    clerk.click(forms.loaded<CustomerSearch>()->pb_cancel);
    // The number is put in after the search was cancelled, so the form holds SMIJ09 without any
    // record having been found for it.
    customer.tf_customer_number->setText("SMIJ09");
    for (const auto& [box, text] : std::initializer_list<std::pair<TextBox*, QString>>{
             {customer.tf_first_name, "jo"},
             {customer.tf_last_name, "smith"},
             {customer.tf_address1, "1 a st"},
             {customer.tf_city, "x"},
             {customer.tf_state, "il"},
             {customer.tf_zip_code, "62701"},
             {customer.tf_phone_number, "2175550143"}}) {
        clerk.type(box, text);
    }
    ASSERT_TRUE(clerk.program.menu("mnu_order_item").isEnabled());
    clerk.program.menu("mnu_order_item").trigger();

    EXPECT_EQ(forms.loaded<OrderItem>(), nullptr);
    // The address is compared, so this is the same form with the clerk's entries and not a new one
    // loaded in its place.
    EXPECT_EQ(forms.loaded<CustomerInformation>(), &customer);
    ASSERT_EQ(clerk.program.recorder.messages.size(), 1u);
    EXPECT_EQ(clerk.program.recorder.messages[0].title, "Update Failure");
}

// The five fields of the item area, filled (1) or empty (0) in the order item name,
// item number, unit price, quantity, number in stock.
struct EnableCase {
    const char* name;
    // Each character belongs to the field at the same index of the array in the test: 11101 leaves
    // only the quantity, index 3, empty.
    const char* filled;
    // Whether a line is on file under the number the form itself shows.
    bool orderHasLine;
    // The expected state of the three buttons. orderItem also tells which button is the default:
    // order item when true, search otherwise.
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

// Three rules meet here. Order Item needs all five fields. Clear needs at least one. Place Order
// needs either all five, or an empty area with a line on file. A half-filled area blocks checkout
// even when the order has lines: 10000 with a stored line gives false, 00000 with one gives true.
TEST_P(ItemAreaEnables, FollowTheFiveFields) {
    const EnableCase& c = GetParam();
    OrderClerk clerk;
    OrderItem& form = clerk.startOrder("GARM01");
    if (c.orderHasLine) {
        // The line is stored before the fields are touched, so the last change to a field finds it
        // on file when the buttons are worked out.
        storeLines("GARM01", {form.tf_order_number->Text()});
    }
    TextBox* const fields[] = {form.tf_item_name, form.tf_item_number, form.tf_unit_price,
                               form.tf_quantity, form.tf_number_in_stock};
    // Filled first and emptied after, as a cleared or retyped area is, so that the
    // last change decides.
    for (TextBox* field : fields) {
        field->setText("1");
    }
    // For 11111 nothing is emptied and the filling of the last field decides; for 11101 the
    // emptying of the quantity does; for 00000 the stock is the last to go.
    for (int i = 0; i < 5; ++i) {
        if (c.filled[i] == '0') {
            fields[i]->setText("");
        }
    }
    EXPECT_EQ(form.OkToOrder(), QString(c.filled) == "11111");
    EXPECT_EQ(form.pb_order_item->isEnabled(), c.orderItem);
    EXPECT_EQ(form.pb_place_order->isEnabled(), c.placeOrder);
    EXPECT_EQ(form.pb_clear->isEnabled(), c.clear);
    // One of the two buttons is the default in every case, so Enter either stores the complete
    // line or searches, and the two checks must stay opposites.
    EXPECT_EQ(form.pb_order_item->Default(), c.orderItem);
    EXPECT_EQ(form.pb_search->Default(), !c.orderItem);
}

INSTANTIATE_TEST_SUITE_P(Fields, ItemAreaEnables, ::testing::ValuesIn(kEnables), CaseName());

// Each pass starts a new clerk, so the line stored in the second pass cannot come from the first.
// GARM01-77 is stored only after the form has opened; stored earlier it would have made the form's
// own number GARM01-78. A check that looked for the customer's lines instead of the order's would
// find it and fail the pass without a line.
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
        // A complete area enables Place Order with or without a stored line, so this holds in both
        // passes and the click on Clear alone makes the difference below.
        ASSERT_TRUE(form.pb_place_order->isEnabled());
        clerk.click(form.pb_clear);
        EXPECT_EQ(form.pb_place_order->isEnabled(), hasLine) << "stored line: " << hasLine;
        EXPECT_FALSE(form.pb_clear->isEnabled());
        EXPECT_FALSE(form.pb_order_item->isEnabled());
        EXPECT_TRUE(form.pb_search->Default());
    }
}

// These fill positions 15 to 23 of a stored line. Checkout later replaces the first three of them.
const QStringList kNotSet = {"-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1"};

// A new line: the order, the customer's eight fields, the item's, the quantity, the
// unit price and the line total, the not-set marker in the nine checkout fields and no
// status.
QStringList line(const QString& order, const QStringList& customer, const QStringList& item,
                 const QString& quantity, const QString& price, const QString& total) {
    // The positions count from 0: the order number is 0, the customer's fields 1 to 8, the item's
    // 9 to 11, quantity, unit price and total 12 to 14, the checkout fields 15 to 23 and the
    // status 24. Other tests pick columns by these numbers, so a change of the order here has to
    // be followed there.
    return QStringList{order} + customer + item + QStringList{quantity, price, total} + kNotSet +
           QStringList{"(null)"};
}

// In the order of the stored columns: number, first name, last name, two address lines, city,
// state and zip code.
const QStringList kJohnSmith = {"SMIJ02", "JOHN",        "SMITH", "48 OAK AVENUE",
                                "APT 3B", "SPRINGFIELD", "IL",    "62704"};
const QStringList kRake = {"1012", "Garden Rake", "A2-07"};

// The clerk chooses another customer in the customer form while the order is open: the
// lines stored afterwards, the first and the next, carry the order's customer all the
// same, and the item chosen in the item search.
TEST(OrderItemLine, CarriesTheOrdersCustomerWhicheverCustomerIsChosenMeanwhile) {
    OrderClerk clerk;
    OrderItem& form = clerk.startOrder("SMIJ02");
    clerk.chooseItem(1012);
    // The first line is complete but not yet stored when the other customer is chosen, so it
    // covers a pending line; the gift card after it covers one begun later.
    clerk.type(form.tf_quantity, "2");

    clerk.program.menu("mnu_information").trigger();
    CustomerInformation& customer = clerk.program.customerForm();
    clerk.type(customer.tf_customer_number, "johr01");
    clerk.click(customer.pb_search);
    ASSERT_NE(forms.loaded<CustomerSearch>(), nullptr);
    clerk.click(forms.loaded<CustomerSearch>()->pb_select);
    // Proves that the choice took effect. Without it the test would also pass if the customer form
    // had still held the order's customer.
    ASSERT_EQ(customer.tf_last_name->Text(), "JOHNSON");

    clerk.click(form.pb_order_item);
    clerk.orderItem(3300, "1");

    EXPECT_TRUE(clerk.program.recorder.messages.empty());
    const QStringList giftCard = {"3300", "Gift Card", "FRONT"};
    // Two rakes at 24.75 make $ 49.50. The unit price is kept without trailing zeros, as in 25,
    // while the total always has two decimals.
    EXPECT_EQ(
        storedLines("SMIJ02-01"),
        std::vector<QStringList>({line("SMIJ02-01", kJohnSmith, kRake, "2", "24.75", "$ 49.50"),
                                  line("SMIJ02-01", kJohnSmith, giftCard, "1", "25", "$ 25.00")}));
    // JOHR01-02 is the number the chosen customer's next order would get, so a line filed under
    // the wrong customer would show up here.
    EXPECT_EQ(storedLines("JOHR01-02").size(), 0u);
    EXPECT_EQ(form.tf_name->Text(), "JOHN SMITH");
}

// With an order of JOHN SMITH open (one line stored), the clerk chooses a customer in the
// customer form and takes the menu's "Order Item": the order form of that customer, never
// the open one under its old header.
struct ChosenCustomerCase {
    const char* name;
    const char* chosen;
    const char* header;
    const char* orderNumber;
    // A nullptr means that no message may appear and also that the order already open must be
    // kept; the test branches on it.
    const char* message;  // about the order left open, or none
};

void PrintTo(const ChosenCustomerCase& c, std::ostream* out) {
    *out << c.name;
}

// clang-format off
const ChosenCustomerCase kChosenCustomers[] = {
    {"another customer",          "JOHR01", "ROBERT JOHNSON", "JOHR01-02",
        "Order SMIJ02-01 of JOHN SMITH was closed without checkout; its stored lines stay on file."},
    {"the customer of the order", "SMIJ02", "JOHN SMITH",     "SMIJ02-01", nullptr},
};
// clang-format on

class ChosenCustomers : public ::testing::TestWithParam<ChosenCustomerCase> {};

// The order number tells whether the open form was kept. SMIJ02-01 already has a line, so a newly
// loaded form for the same customer would show SMIJ02-02; seeing 01 means the order goes on. For
// the other customer the old order is closed, with a message, and its line remains.
TEST_P(ChosenCustomers, OrderItemOpensTheOrderOfTheCustomerChosen) {
    const ChosenCustomerCase& c = GetParam();
    OrderClerk clerk;
    clerk.startOrder("SMIJ02");
    clerk.orderItem(1012, "1");
    // The clerk had gone on to look for the next item.
    clerk.searchItems("", "garden");
    ASSERT_NE(forms.loaded<ItemSearch>(), nullptr);

    clerk.program.menu("mnu_information").trigger();
    // startOrder works through the customer form opened by the menu, while the first order is
    // still loaded with a search under way.
    OrderItem& form = clerk.startOrder(c.chosen);

    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.tf_name->Text(), c.header);
    EXPECT_EQ(form.tf_customer_number->Text(), c.chosen);
    EXPECT_EQ(form.tf_order_number->Text(), c.orderNumber);
    const auto& messages = clerk.program.recorder.messages;
    if (c.message) {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.message);
        EXPECT_EQ(messages[0].style, MB_ICONINFORMATION);
        EXPECT_EQ(messages[0].title, "Order Item");
        EXPECT_EQ(forms.loaded<ItemSearch>(), nullptr) << "the closed order's search went with it";
        EXPECT_EQ(form.tf_item_name->Text(), "") << "a fresh form";
    } else {
        EXPECT_TRUE(messages.empty()) << messages[0].text.toStdString();
        EXPECT_EQ(form.tf_item_name->Text(), "garden") << "the open form, as the clerk left it";
    }
    EXPECT_EQ(storedLines("SMIJ02-01").size(), 1u) << "the stored line stays";

    // Empties the search text that the kept form still holds, so that the next item starts from an
    // empty area; a fresh form has nothing to clear.
    clerk.click(form.pb_clear);
    clerk.orderItem(1001, "2");
    const std::vector<QStringList> lines = storedLines(c.orderNumber);
    ASSERT_FALSE(lines.empty());
    // The last line is the one just stored, as the kept order has an earlier one. Columns 1 to 3
    // are number, first name and last name, which joined by blanks equal the chosen number
    // followed by the header's name.
    EXPECT_EQ(lines.back().mid(1, 3).join(' '), QString(c.chosen) + ' ' + c.header);
}

INSTANTIATE_TEST_SUITE_P(Menu, ChosenCustomers, ::testing::ValuesIn(kChosenCustomers), CaseName());

// The header says whose order it is and which: what the clerk types there changes nothing,
// so the checkout and its receipt show the customer the lines carry.
TEST(OrderItemHeader, CannotBeRetyped) {
    OrderClerk clerk;
    OrderItem& form = clerk.startOrder("SMIJ02");
    clerk.orderItem(1012, "1");
    // Both ways of entering text are tried on each box, and the text shown beforehand is the
    // measure, so the check does not depend on the customer.
    for (TextBox* box : {form.tf_name, form.tf_customer_number, form.tf_order_number}) {
        const QString shown = box->Text();
        clerk.type(box, "X");
        clerk.retype(box, "ANN LI");
        EXPECT_EQ(box->Text(), shown) << box->objectName().toStdString();
    }
    clerk.click(form.pb_place_order);
    ASSERT_NE(forms.loaded<PlaceOrder>(), nullptr);
    // The checkout form gets its customer from this header, so a box that could be retyped would
    // put another name on the checkout than the lines carry.
    EXPECT_EQ(forms.loaded<PlaceOrder>()->tf_name->Text(), "JOHN SMITH");
    EXPECT_EQ(forms.loaded<PlaceOrder>()->tf_customer_number->Text(), "SMIJ02");
}

// A customer search looked up beside an open order and left without a choice leaves cidata
// as the order needs it: the next line is stored, with the order's customer.
enum class NoChoice { Cancel, CloseBox, NothingFound };

// The way decides which steps the test takes: for NothingFound no list of customers opens, for the
// other two a list has to be there and to be left.
struct SearchLeftCase {
    const char* name;
    NoChoice way;
    const char* typed;  // the last name searched for
};

void PrintTo(const SearchLeftCase& c, std::ostream* out) {
    *out << c.name;
}

// clang-format off
const SearchLeftCase kSearchesLeft[] = {
    {"Cancel",                   NoChoice::Cancel,       "johnson"},
    {"the close box",            NoChoice::CloseBox,     "johnson"},
    {"no customer found",        NoChoice::NothingFound, "zz"},
};
// clang-format on

class CustomerSearchLeft : public ::testing::TestWithParam<SearchLeftCase> {};

TEST_P(CustomerSearchLeft, TheNextLineIsStoredWithTheOrdersCustomer) {
    const SearchLeftCase& left = GetParam();
    OrderClerk clerk;
    OrderItem& form = clerk.startOrder("SMIJ02");
    clerk.chooseItem(1012);
    // The line is complete before the search begins, so the later click stores it with nothing in
    // between that could set the customer right again.
    clerk.type(form.tf_quantity, "2");

    clerk.program.menu("mnu_information").trigger();
    CustomerInformation& customer = clerk.program.customerForm();
    clerk.type(customer.tf_last_name, left.typed);
    clerk.click(customer.pb_search);
    CustomerSearch* search = forms.loaded<CustomerSearch>();
    if (left.way == NoChoice::NothingFound) {
        ASSERT_EQ(search, nullptr);
        // The message that nothing was found belongs to the search. It is dropped so that the
        // check after the order click sees only what storing the line reported.
        clerk.program.recorder.messages.clear();
    } else {
        ASSERT_NE(search, nullptr);
        if (left.way == NoChoice::Cancel) {
            clerk.click(search->pb_cancel);
        } else {
            // Closes the window around the form, as its close box does, without going through the
            // form's Cancel button.
            search->subWindow()->close();
        }
        ASSERT_EQ(forms.loaded<CustomerSearch>(), nullptr);
    }

    clerk.click(form.pb_order_item);

    EXPECT_TRUE(clerk.program.recorder.messages.empty())
        << clerk.program.recorder.messages.at(0).text.toStdString();
    const std::vector<QStringList> lines = storedLines("SMIJ02-01");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], line("SMIJ02-01", kJohnSmith, kRake, "2", "24.75", "$ 49.50"));
}

INSTANTIATE_TEST_SUITE_P(Ways, CustomerSearchLeft, ::testing::ValuesIn(kSearchesLeft), CaseName());

// After a line is stored the area has to look as it did when the form opened, except that Place
// Order is now enabled. The order number stays SMIJ02-01, so the next item joins the same order.
TEST(OrderItemLine, AStoredLineClearsTheItemAreaForTheNextSearch) {
    OrderClerk clerk;
    OrderItem& form = clerk.startOrder("SMIJ02");
    clerk.chooseItem(1012);
    // Makes the later check meaningful: only a picture that was there can have been cleared.
    ASSERT_TRUE(form.item_picture->hasPicture());
    clerk.type(form.tf_quantity, "1");
    clerk.click(form.pb_order_item);

    ASSERT_EQ(storedLines("SMIJ02-01").size(), 1u);
    for (TextBox* field : {form.tf_item_name, form.tf_item_number, form.tf_unit_price,
                           form.tf_quantity, form.tf_number_in_stock}) {
        EXPECT_EQ(field->Text(), "") << field->objectName().toStdString();
    }
    EXPECT_FALSE(form.item_picture->hasPicture());
    EXPECT_TRUE(form.tf_item_name->isEnabled());
    EXPECT_TRUE(form.tf_item_number->isEnabled());
    EXPECT_FALSE(form.tf_quantity->isEnabled());
    EXPECT_TRUE(form.pb_search->isEnabled());
    EXPECT_TRUE(form.pb_search->Default());
    EXPECT_FALSE(form.pb_order_item->isEnabled());
    EXPECT_TRUE(form.pb_place_order->isEnabled()) << "the order has its first line";
    EXPECT_EQ(QApplication::focusWidget(), form.tf_item_name);
    EXPECT_EQ(form.tf_order_number->Text(), "SMIJ02-01");
}

// A quantity typed for the trowel ($ 8.95, 42 in stock): the stored quantity and line
// total, or the message that refused it (nothing stored, the item area kept).
struct QuantityCase {
    const char* name;
    const char* typed;
    const char* quantity;
    const char* total;
    // A nullptr means the quantity is accepted and the two fields before it are compared;
    // otherwise they are empty and unused.
    const char* refusal;
};

void PrintTo(const QuantityCase& c, std::ostream* out) {
    *out << c.name;
}

// Also the text expected when Place Order tries to store a pending line with such a quantity.
const char* const kNotANumber = "The quantity must be a number; nothing was stored";
const char* const kNotWhole = "The quantity must be a whole number; nothing was stored";
// For digits that form a whole number outside the signed 64-bit range: 9223372036854775808 and
// -9223372036854775809 are the first ones beyond its two ends.
const char* const kTooLarge = "The quantity is too large; nothing was stored";
// More digits than a double can hold: it reads as infinity.
const std::string kBeyondADouble = "1" + std::string(400, '0');

// clang-format off
const QuantityCase kQuantities[] = {
    {"a whole number",            "3",      "3",   "$ 26.85",    nullptr},
    {"zero",                      "0",      "0",   "$ 0.00",     nullptr},
    {"negative",                  "-2",     "-2",  "-$ 17.90",   nullptr},
    {"above the stock",           "500",    "500", "$ 4,475.00", nullptr},
    {"blanks around it",          " 4 ",    "4",   "$ 35.80",    nullptr},
    {"a plus sign",               "+1",     "1",   "$ 8.95",     nullptr},
    {"a fraction of zeros",       "3.00",   "3",   "$ 26.85",    nullptr},
    {"a point last",              "3.",     "3",   "$ 26.85",    nullptr},
    {"a fraction",                "2.5",    "", "", kNotWhole},
    {"a negative fraction",       "-0.5",   "", "", kNotWhole},
    {"a point first",             ".5",     "", "", kNotWhole},
    {"a fraction a double rounds away", "1.99999999999999999999", "", "", kNotWhole},
    {"letters",                   "abc",    "", "", kNotANumber},
    {"a number and a word",       "3 pcs",  "", "", kNotANumber},
    {"thousands separators",      "1,000",  "", "", kNotANumber},
    {"an exponent",               "1e3",    "", "", kNotANumber},
    {"a blank inside",            "1 2",    "", "", kNotANumber},
    {"a point alone",             ".",      "", "", kNotANumber},
    {"a sign alone",              "-",      "", "", kNotANumber},
    {"two signs",                 "--1",    "", "", kNotANumber},
    {"an emoji",                  "\U0001F600", "", "", kNotANumber},
    {"a digit of another script", "\u0663", "", "", kNotANumber},
    {"a line total beyond money", "200000000000000", "", "",
        "The line total of 200000000000000 at 8.95 cannot be stored: The amount is beyond the range of a currency value; nothing was stored"},
    {"beyond a whole number",     "9223372036854775808", "", "", kTooLarge},
    {"below a whole number",      "-9223372036854775809", "", "", kTooLarge},
    {"beyond a double",           kBeyondADouble.c_str(), "", "", kTooLarge},
};
// clang-format on

class Quantities : public ::testing::TestWithParam<QuantityCase> {};

// The text itself decides whether a quantity is whole. 1.99999999999999999999 read as a double is
// exactly 2, yet it must be refused, while 3.00 and "3." are accepted as 3. Sign and stock set no
// limit: -2 at 8.95 gives -$ 17.90, and 500 is stored with 42 in stock. 200000000000000 is a valid
// quantity, but its total of 1,790,000,000,000,000 is too much for the money column.
TEST_P(Quantities, AreStoredWholeOrRefused) {
    const QuantityCase& c = GetParam();
    OrderClerk clerk;
    OrderItem& form = clerk.startOrder("SMIJ02");
    clerk.chooseItem(1001);
    clerk.type(form.tf_quantity, QString::fromUtf8(c.typed));
    // If the box had dropped a character, the case would go on to check some other quantity under
    // its name; the test stops here instead.
    ASSERT_EQ(form.tf_quantity->Text(), QString::fromUtf8(c.typed)) << "the keys arrived";
    clerk.click(form.pb_order_item);

    const std::vector<QStringList> lines = storedLines("SMIJ02-01");
    const std::vector<RecordingServices::Message>& messages = clerk.program.recorder.messages;
    if (!c.refusal) {
        EXPECT_TRUE(messages.empty()) << messages[0].text.toStdString();
        ASSERT_EQ(lines.size(), 1u);
        // Columns 12 to 14 are quantity, unit price and line total, for example 3, 8.95 and $
        // 26.85.
        EXPECT_EQ(lines[0].mid(12, 3), QStringList({c.quantity, "8.95", c.total}));
        return;
    }
    EXPECT_TRUE(lines.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, c.refusal);
    EXPECT_EQ(messages[0].style, 0x30);
    EXPECT_EQ(messages[0].title, "Order Entry Error");
    EXPECT_EQ(form.tf_item_number->Text(), "1001");
    EXPECT_EQ(form.tf_quantity->Text(), QString::fromUtf8(c.typed));
    // The button stays enabled because the five fields are still filled, so the clerk can correct
    // the quantity and click again without another search.
    EXPECT_TRUE(form.pb_order_item->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Typed, Quantities, ::testing::ValuesIn(kQuantities), CaseName());

// The engine refuses the new line, as a full disk would: nothing is stored, the clerk
// is told so and keeps the item to try again.
TEST(OrderItemLine, ALineTheFileRefusesKeepsTheItemArea) {
    OrderClerk clerk;
    OrderItem& form = clerk.startOrder("SMIJ02");
    // From here until allowWrites inserts into the order table fail, while reading still works, so
    // the item can be chosen as usual.
    refuseWrites("INSERT ON ordb");
    clerk.chooseItem(1012);
    clerk.type(form.tf_quantity, "1");
    clerk.click(form.pb_order_item);

    EXPECT_TRUE(storedLines("SMIJ02-01").empty());
    ASSERT_EQ(clerk.program.recorder.messages.size(), 1u);
    // Only the start is compared, since the rest of the text is the reason for the failure.
    EXPECT_TRUE(
        clerk.program.recorder.messages[0].text.startsWith("The item line was not stored: "))
        << clerk.program.recorder.messages[0].text.toStdString();
    EXPECT_EQ(form.tf_item_number->Text(), "1012");
    EXPECT_EQ(form.tf_quantity->Text(), "1");

    allowWrites();
    clerk.click(form.pb_order_item);
    // The second click repeats the attempt without retyping. One line means that the failed record
    // was neither kept to be stored along with this one nor left in the way of it.
    EXPECT_EQ(storedLines("SMIJ02-01").size(), 1u) << "the refused buffer left nothing behind";
}

TEST(OrderItemLine, AnIncompleteItemAreaStoresNothing) {
    OrderClerk clerk;
    OrderItem& form = clerk.startOrder("SMIJ02");
    clerk.chooseItem(1001);
    // Calls the handler directly. With the quantity empty the button is disabled, so a click could
    // not reach the check that the handler makes for itself.
    form.pb_order_item_Click();
    ASSERT_EQ(clerk.program.recorder.messages.size(), 1u);
    EXPECT_EQ(clerk.program.recorder.messages[0].text, "Please fill in required fields");
    EXPECT_EQ(clerk.program.recorder.messages[0].style, 0x30);
    EXPECT_EQ(clerk.program.recorder.messages[0].title, "Order Entry Error");
    EXPECT_TRUE(storedLines("SMIJ02-01").empty());
    EXPECT_EQ(form.tf_item_number->Text(), "1001");
}

// Place Order with a complete area does two things in turn: it stores the pending line as Order
// Item would, then opens checkout. The expected line starts as a new one and gets the three
// amounts that checkout adds: 24.75 and 1.11 tax and 4.50 S/H make $ 30.36.
TEST(OrderItemPlaceOrder, StoresThePendingLineFirst) {
    OrderClerk clerk;
    OrderItem& form = clerk.startOrder("SMIJ02");
    clerk.chooseItem(1012);
    clerk.type(form.tf_quantity, "1");
    ASSERT_TRUE(form.pb_place_order->isEnabled()) << "a complete area goes to checkout";
    clerk.click(form.pb_place_order);
    QStringList placed = line("SMIJ02-01", kJohnSmith, kRake, "1", "24.75", "$ 24.75");
    // The place order form it opens stores the order's tax, S/H and total in the line.
    placed[15] = "$ 1.11";
    placed[16] = "$ 4.50";
    placed[17] = "$ 30.36";
    EXPECT_EQ(storedLines("SMIJ02-01"), std::vector<QStringList>({placed}));
    // The area was cleared when the line was stored, so returning from checkout cannot store the
    // same line a second time.
    EXPECT_EQ(form.tf_item_number->Text(), "");
    ASSERT_NE(forms.loaded<PlaceOrder>(), nullptr);
    EXPECT_FALSE(form.Visible()) << "hidden while checkout runs, with its order";
    EXPECT_EQ(forms.loaded<OrderItem>(), &form);
}

// An order form loaded while checkout shows (the customer form is gone) takes the
// customer from the place order form.
TEST(OrderItemPlaceOrder, AFormLoadedDuringCheckoutTakesItsCustomerFromIt) {
    // The order form normally reads its customer from the customer form. Both asserts make sure
    // that only the checkout form is left to supply it.
    OrderClerk clerk;
    clerk.startOrder("SMIJ02");
    clerk.orderItem(1012, "1");
    clerk.click(clerk.orderForm().pb_place_order);
    ASSERT_NE(forms.loaded<PlaceOrder>(), nullptr);
    ASSERT_EQ(forms.loaded<CustomerInformation>(), nullptr);

    forms.unload<OrderItem>();
    // forms.get loads a new form, as the old one has just been unloaded. Its number is 02 because
    // 01 now has a line on file.
    OrderItem& again = forms.get<OrderItem>();
    EXPECT_EQ(again.tf_name->Text(), "JOHN SMITH");
    EXPECT_EQ(again.tf_customer_number->Text(), "SMIJ02");
    EXPECT_EQ(again.tf_order_number->Text(), "SMIJ02-02");
}

// The word counts as a filled field, so Place Order is enabled and the refusal comes only when the
// line is stored. Checkout must not go ahead then, or the clerk would pay for an order that lacks
// the item.
TEST(OrderItemPlaceOrder, APendingLineThatIsRefusedKeepsTheClerkOnTheForm) {
    OrderClerk clerk;
    OrderItem& form = clerk.startOrder("SMIJ02");
    clerk.chooseItem(1012);
    clerk.type(form.tf_quantity, "two");
    clerk.click(form.pb_place_order);
    EXPECT_TRUE(storedLines("SMIJ02-01").empty());
    ASSERT_EQ(clerk.program.recorder.messages.size(), 1u);
    EXPECT_EQ(clerk.program.recorder.messages[0].text, kNotANumber);
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.tf_quantity->Text(), "two");
}

// Every stored line of the file but those of one order, in a fixed order.
std::vector<QStringList> linesOtherThan(const QString& order) {
    std::vector<QStringList> kept;
    for (const QString& number : storedOrderNumbers()) {
        // storedLines already returns every line of a number, so a number must be visited once.
        // The last line kept tells whether that has happened, which works only while equal numbers
        // come one after another: for A, A, B the second A is skipped because the last line kept
        // starts with A.
        if (number != order && (kept.empty() || kept.back().front() != number)) {
            for (const QStringList& l : storedLines(number)) {
                kept.push_back(l);
            }
        }
    }
    return kept;
}

// The order to cancel is chosen so that a careless deletion would take too much: the same customer
// has lines under 01 and 03, another number begins with the whole of this one, and the quote in it
// would break a query that does not escape it.
TEST(OrderItemCancel, DeletesExactlyTheFormsOrderAndReturnsToTheCustomerForm) {
    OrderClerk clerk;
    storeLines("O'NP01", {"O'NP01-01", "O'NP01-01", "O'NP01-03"});
    OrderItem& form = clerk.startOrder("O'NP01");
    ASSERT_EQ(form.tf_order_number->Text(), "O'NP01-04");
    storeLines("SMIJ01", {"O'NP01-04X"});  // a number that merely starts like it
    // Taken after the similar number was stored and before the order has lines, so it holds
    // exactly what must survive the cancel.
    const std::vector<QStringList> others = linesOtherThan("O'NP01-04");
    clerk.orderItem(1012, "1");
    clerk.orderItem(3300, "2");
    ASSERT_EQ(storedLines("O'NP01-04").size(), 2u);

    // Unloads the form, so the reference must not be used after this; the checks below ask the
    // registry.
    clerk.click(form.pb_cancel);

    EXPECT_TRUE(storedLines("O'NP01-04").empty());
    EXPECT_EQ(linesOtherThan("O'NP01-04"), others);
    EXPECT_EQ(forms.loaded<OrderItem>(), nullptr);
    CustomerInformation* customer = forms.loaded<CustomerInformation>();
    ASSERT_NE(customer, nullptr);
    EXPECT_TRUE(customer->Visible());
    EXPECT_EQ(customer->tf_customer_number->Text(), "") << "a fresh customer form";
    EXPECT_EQ(customer->pb_update->Caption(), "&Add");
    EXPECT_TRUE(clerk.program.recorder.messages.empty());
}

// The engine refuses the second deletion, as a full disk would: the order keeps every
// line, and the form stays for the clerk to try again.
TEST(OrderItemCancel, AnOrderThatCannotBeDeletedWholeKeepsEveryLine) {
    OrderClerk clerk;
    OrderItem& form = clerk.startOrder("SMIJ02");
    // The quantities differ so that the lines can be told apart and a lost or changed one shows in
    // the comparison.
    for (const char* quantity : {"1", "2", "3"}) {
        clerk.orderItem(1001, quantity);
    }
    const std::vector<QStringList> stored = storedLines("SMIJ02-01");
    ASSERT_EQ(stored.size(), 3u);
    // The third line's delete fails, after two lines of the order have gone.
    refuseWrites("DELETE ON ordb",
                 "(SELECT count(*) FROM ordb WHERE order_number = old.order_number) < 3");

    clerk.click(form.pb_cancel);

    // The deletion has to be undone as a whole: an order that kept only some of its lines could
    // neither be checked out correctly nor be seen as cancelled.
    EXPECT_EQ(storedLines("SMIJ02-01"), stored);
    ASSERT_EQ(clerk.program.recorder.messages.size(), 1u);
    EXPECT_TRUE(
        clerk.program.recorder.messages[0].text.startsWith("Order SMIJ02-01 was not cancelled: "))
        << clerk.program.recorder.messages[0].text.toStdString();
    EXPECT_EQ(clerk.program.recorder.messages[0].style, 0x10);
    // The form must stay loaded, as it is the only place from which the clerk can cancel this
    // order again.
    EXPECT_EQ(forms.loaded<OrderItem>(), &form);
    EXPECT_EQ(forms.loaded<CustomerInformation>(), nullptr);
}

// The number is taken only by a stored line: an order abandoned before or after its
// lines were stored leaves it free for the next.
TEST(OrderItemCancel, TheNumberOfAnAbandonedOrderIsIssuedAgain) {
    // The demo's order is 01, so each of the three orders gets 02. The third is the telling one:
    // had the cancel left the stored line behind, it would be 03. The form is fetched anew each
    // time because Cancel unloads it.
    OrderClerk clerk;
    const std::vector<QStringList> before = linesOtherThan("");
    clerk.startOrder("SMIJ01");
    EXPECT_EQ(clerk.orderForm().tf_order_number->Text(), "SMIJ01-02");
    clerk.click(clerk.orderForm().pb_cancel);
    EXPECT_EQ(linesOtherThan(""), before) << "cancelling an order without lines deletes nothing";

    clerk.startOrder("SMIJ01");
    EXPECT_EQ(clerk.orderForm().tf_order_number->Text(), "SMIJ01-02");
    clerk.orderItem(1001, "1");
    clerk.click(clerk.orderForm().pb_cancel);

    clerk.startOrder("SMIJ01");
    EXPECT_EQ(clerk.orderForm().tf_order_number->Text(), "SMIJ01-02");
    EXPECT_EQ(linesOtherThan(""), before);
}

// The clerk's road: a customer chosen, three lines (one item twice, one without a
// picture), each read back from the file, then the whole order abandoned.
TEST(OrderItemRoad, ThreeLinesAndBackOutWithCancel) {
    // The lines are compared after every step, so a fault shows at the item that caused it. The
    // expected list only grows: the rake ordered again becomes a third line of 3 at $ 74.25 and is
    // not added to the first line of 1.
    OrderClerk clerk;
    const std::vector<QStringList> before = linesOtherThan("");
    OrderItem& form = clerk.startOrder("SMIJ02");
    const QStringList giftCard = {"3300", "Gift Card", "FRONT"};

    clerk.orderItem(1012, "1");
    std::vector<QStringList> expected = {
        line("SMIJ02-01", kJohnSmith, kRake, "1", "24.75", "$ 24.75")};
    EXPECT_EQ(storedLines("SMIJ02-01"), expected);
    clerk.orderItem(3300, "2");
    expected.push_back(line("SMIJ02-01", kJohnSmith, giftCard, "2", "25", "$ 50.00"));
    EXPECT_EQ(storedLines("SMIJ02-01"), expected);
    clerk.orderItem(1012, "3");
    expected.push_back(line("SMIJ02-01", kJohnSmith, kRake, "3", "24.75", "$ 74.25"));
    EXPECT_EQ(storedLines("SMIJ02-01"), expected);
    EXPECT_TRUE(form.pb_place_order->isEnabled());
    // While the order grows, every other order on file stays as it was; after the cancel the whole
    // file equals the first snapshot.
    EXPECT_EQ(linesOtherThan("SMIJ02-01"), before);

    clerk.click(form.pb_cancel);
    EXPECT_TRUE(storedLines("SMIJ02-01").empty());
    EXPECT_EQ(linesOtherThan(""), before);
    EXPECT_TRUE(clerk.program.recorder.messages.empty());
}

}  // namespace
