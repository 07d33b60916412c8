#include "ordering/OrderItem.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <QRegularExpression>
#include <QShowEvent>

#include "checkout/PlaceOrder.h"
#include "common/EngineFailure.h"
#include "common/MainForm.h"
#include "customers/CustomerInformation.h"
#include "customers/NumberSequence.h"
#include "data/DbError.h"
#include "data/Jet.h"
#include "data/Recordset.h"
#include "data/Transaction.h"
#include "money/Module1.h"
#include "ordering/ItemSearch.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/Frame.h"
#include "ui/Label.h"
#include "ui/PictureBox.h"
#include "ui/Services.h"
#include "ui/TextArea.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"

namespace {

constexpr std::uint32_t kLightGrey = 0x00C0C0C0;
constexpr std::uint32_t kYellow = 0x0000FFFF;
constexpr std::uint32_t kRed = 0x000000FF;
constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::uint32_t kWindowText = 0x80000008;
constexpr int kTop = 200;
// The checkout fields of a line hold this until checkout writes them.
constexpr int kNotSet = -1;

const QString kCustomerNumber = QStringLiteral("customer_number");
const QString kOrderNumber = QStringLiteral("order_number");
const QString kEntryError = QStringLiteral("Order Entry Error");
const QString kOrderItemTitle = QStringLiteral("Order Item");

// The quantity as typed: a plain decimal number, whole (a fraction of zeros only is
// whole) and within what the file's whole-number field holds.
struct TypedQuantity {
    enum Kind { Whole, NotANumber, Fraction, TooLarge } kind;
    std::int64_t value = 0;
};

TypedQuantity readQuantity(const QString& typed) {
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*([+-]?)([0-9]*)(?:\.([0-9]*))?\s*$)"));
    const QRegularExpressionMatch match = number.match(typed);
    if (!match.hasMatch() || (match.capturedLength(2) == 0 && match.capturedLength(3) == 0)) {
        return {TypedQuantity::NotANumber};
    }
    const QString fraction = match.captured(3);
    if (std::any_of(fraction.begin(), fraction.end(),
                    [](QChar c) { return c != QLatin1Char('0'); })) {
        return {TypedQuantity::Fraction};
    }
    const QString whole = match.captured(2);
    bool held = true;
    const std::int64_t value = whole.isEmpty() ? 0 : (match.captured(1) + whole).toLongLong(&held);
    if (!held) {
        return {TypedQuantity::TooLarge};
    }
    return {TypedQuantity::Whole, value};
}

void refuse(const QString& text, int style = MB_ICONWARNING) {
    services().MsgBox(text, style, kEntryError);
}

// The header shows whose order it is and its number, as the lines are stored and the
// receipt prints them: the clerk cannot retype it, and Tab and the first focus go to the
// item area.
void makeReadOnly(QObject& object) {
    TextBox& box = static_cast<TextBox&>(object);
    box.setFocusPolicy(Qt::ClickFocus);
    box.setReadOnly(true);
}

}  // namespace

design::FormDesign OrderItem::design() {
    using namespace design;
    using Self = OrderItem;
    const char* frame = "frm_item_detail";
    const BackColor lightGrey{kLightGrey};
    const Font header{"Times New Roman", 9.75, true};
    // clang-format off
    return {
        // name          kind                caption       left   top  width height  properties
        {"OrderItem",    FormKind::MdiChild, "Order Item", 1290, 2325, 7725, 4230,  {FixedSingle, NoMinMax}},
        {
            //      member / name                               caption          left   top  width height  properties
            dataControl(SearchData, "SearchData",                  "SearchData",    1650,  300, 2040,  300),
            control(st_name, "st_name",                             "Name:",          150,   75,  555,  255, {RightAligned}),
            control(tf_name, "tf_name",                             "",               825,   75, 2805,  225, {lightGrey, ForeColor{kYellow}, NoBorder, header, Setup{makeReadOnly}}),
            control(st_customer_number, "st_customer_number",       "Customer #:",   3975,   75, 1065,  255, {RightAligned}),
            control(tf_customer_number, "tf_customer_number",       "",              5100,   75, 1170,  255, {lightGrey, ForeColor{kYellow}, NoBorder, MaxLength{8}, header, Setup{makeReadOnly}}),
            control(st_order_number, "st_order_number",             "Order #:",      3975,  300, 1065,  255, {RightAligned}),
            control(tf_order_number, "tf_order_number",             "",              5100,  300, 1170,  255, {lightGrey, ForeColor{kRed}, NoBorder, MaxLength{OrderNumberLength}, header, Setup{makeReadOnly}}),
            control(frm_item_detail, "frm_item_detail",             "Item Detail",    150,  600, 6090, 3465),
            control(st_item_name, "st_item_name",                   "Item &Name:",    150,  375,  915,  240, {RightAligned}, frame),
            control(tf_item_name, "tf_item_name",                   "",              1125,  300, 2565,  285, {on::Change(&Self::tf_item_name_Change)}, frame),
            control(st_item_number, "st_item_number",               "I&tem #:",      4125,  375,  615,  240, {RightAligned}, frame),
            control(tf_item_number, "tf_item_number",               "",              4800,  300, 1140,  285, {on::Change(&Self::tf_item_number_Change)}, frame),
            control(st_unit_price, "st_unit_price",                 "Unit &Price:",   300,  750,  765,  240, {RightAligned}, frame),
            control(tf_unit_price, "tf_unit_price",                 "",              1125,  675, 1140,  285, {Disabled, on::Change(&Self::tf_unit_price_Change)}, frame),
            control(st_quantity, "st_quantity",                     "&Quantity:",    4050,  750,  690,  240, {RightAligned}, frame),
            control(tf_quantity, "tf_quantity",                     "",              4800,  675, 1140,  285, {Disabled, on::Change(&Self::tf_quantity_Change)}, frame),
            control(st_number_in_stock, "st_number_in_stock",       "# In Stoc&k:",   150, 1125,  915,  240, {RightAligned}, frame),
            control(tf_number_in_stock, "tf_number_in_stock",       "",              1125, 1050, 1140,  285, {Disabled, on::Change(&Self::tf_number_in_stock_Change)}, frame),
            control(st_description, "st_description",               "Description:",   150, 1425,  915,  240, {LeftAligned}, frame),
            control(tf_description, "tf_description",               "",               150, 1650, 4590, 1665, {Disabled, MultiLine, VerticalScroll}, frame),
            control(item_picture, "item_picture",                   "",              4800, 1650, 1140, 1665, {BackColor{kWhite}, ForeColor{kWindowText}}, frame),
            // After the item area, so that Tab goes from the fields to the buttons.
            control(pb_search, "pb_search",                         "&Search",       6450,  900, 1140,  315, {Default, on::Click(&Self::pb_search_Click)}),
            control(pb_clear, "pb_clear",                           "C&lear",        6450, 1275, 1140,  315, {Disabled, on::Click(&Self::pb_clear_Click)}),
            control(pb_order_item, "pb_order_item",                 "Order &Item",   6450, 2175, 1140,  315, {Disabled, on::Click(&Self::pb_order_item_Click)}),
            control(pb_place_order, "pb_place_order",               "Place &Order",  6450, 2625, 1140,  315, {Disabled, on::Click(&Self::pb_place_order_Click)}),
            control(pb_cancel, "pb_cancel",                         "&Cancel",       6450, 3450, 1140,  315, {on::Click(&Self::pb_cancel_Click)}),
        }};
    // clang-format on
}

void OrderItem::Form_Load() {
    setLeft(twips::centred(olv().Width(), Width()));
    setTop(kTop);
    showCustomer();
    tf_order_number->setText(nextOrderNumber());
    tf_item_name->setFocus();
}

void OrderItem::Form_Unload() {}

// The order comes back here, whichever road brings it (the item search, the menu, the
// place order form's Cancel): lines may be added or the order cancelled from now on, so
// a place order form of it would show a stale list. Placing the order again lists it anew.
void OrderItem::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    if (!event->spontaneous()) {
        forms.unload<PlaceOrder>();
    }
}

void OrderItem::openFor(const QString& customerNumber) {
    if (OrderItem* open = forms.loaded<OrderItem>()) {
        if (open->tf_customer_number->Text() == customerNumber) {
            open->Show();
            return;
        }
        open->closeOrder();
    }
    forms.get<OrderItem>();
}

// Closes the order's forms; its stored lines stay, as an order never checked out.
void OrderItem::closeOrder() {
    if (hasStoredLines()) {
        services().MsgBox(QStringLiteral("Order %1 of %2 was closed without checkout; its "
                                         "stored lines stay on file.")
                              .arg(tf_order_number->Text(), tf_name->Text()),
                          MB_ICONINFORMATION, kOrderItemTitle);
    }
    forms.unload<PlaceOrder>();
    forms.unload<ItemSearch>();
    Unload();
}

bool OrderItem::hasStoredLines() const {
    return !tf_order_number->Text().isEmpty() &&
           !lookUp(QStringLiteral("SELECT order_number from ordb where %1")
                       .arg(fieldIs(kOrderNumber, tf_order_number->Text())))
                ->IsEOF();
}

void OrderItem::showCustomer() {
    const CustomerInformation* customer = forms.loaded<CustomerInformation>();
    if (customer && !customer->tf_customer_number->Text().isEmpty()) {
        tf_name->setText(customer->tf_first_name->Text() + QLatin1Char(' ') +
                         customer->tf_last_name->Text());
        tf_customer_number->setText(customer->tf_customer_number->Text());
        return;
    }
    if (const PlaceOrder* checkout = forms.loaded<PlaceOrder>(); checkout && checkout->Visible()) {
        showCustomerOf(*checkout);
    }
}

// One more than the greatest sequence among the customer's stored order numbers, so no
// number is issued twice whatever order they sort in; gaps are never filled. ordata is
// left on the customer's lines, SearchData sharing its recordset. Empty when there is no
// customer or no sequence is left.
QString OrderItem::nextOrderNumber() {
    const QString customer = tf_customer_number->Text();
    const QString ofCustomer = fieldIs(kCustomerNumber, customer);
    DataControl& ordata = olv().ordata;
    ordata.RecordSource =
        QStringLiteral("SELECT * from ordb where %1 ORDER BY order_number").arg(ofCustomer);
    ordata.Refresh();
    SearchData.setRecordset(ordata.recordset());
    if (customer.isEmpty()) {
        return {};
    }
    const QString prefix = customer + QLatin1Char('-');
    Recordset& lines = *SearchData.recordset();
    std::int64_t greatest = 0;
    for (lines.FindFirst(ofCustomer); !lines.NoMatch(); lines.FindNext(ofCustomer)) {
        greatest = std::max(greatest, sequenceOf(lines.Fields(kOrderNumber).text(), prefix));
    }
    if (greatest >= LastSequence) {
        refuse(QStringLiteral("Customer %1 has no order number left; no order can be taken")
                   .arg(customer));
        return {};
    }
    return prefix + sequenceText(greatest + 1);
}

bool OrderItem::anyItemText() const {
    return !tf_item_name->Text().isEmpty() || !tf_item_number->Text().isEmpty() ||
           !tf_unit_price->Text().isEmpty() || !tf_quantity->Text().isEmpty() ||
           !tf_number_in_stock->Text().isEmpty();
}

bool OrderItem::OkToOrder() const {
    return !tf_item_name->Text().isEmpty() && !tf_item_number->Text().isEmpty() &&
           !tf_unit_price->Text().isEmpty() && !tf_quantity->Text().isEmpty() &&
           !tf_number_in_stock->Text().isEmpty();
}

// A complete item area can be ordered or taken to checkout (the line is stored first);
// an empty one goes to checkout once the order has a stored line.
void OrderItem::CheckEnableOrderItem() {
    const bool complete = OkToOrder();
    pb_order_item->setEnabled(complete);
    pb_place_order->setEnabled(complete);
    (complete ? pb_order_item : pb_search)->setDefault(true);
    if (anyItemText()) {
        return;
    }
    DataControl& ordata = olv().ordata;
    ordata.Refresh();
    SearchData.setRecordset(ordata.recordset());
    Recordset& lines = *SearchData.recordset();
    lines.FindFirst(fieldIs(kOrderNumber, tf_order_number->Text()));
    pb_place_order->setEnabled(!tf_order_number->Text().isEmpty() && !lines.NoMatch());
}

void OrderItem::CheckEnableClear() {
    pb_clear->setEnabled(anyItemText());
}

// Every box of the item area decides both buttons.
void OrderItem::itemArea_Change() {
    CheckEnableOrderItem();
    CheckEnableClear();
}

void OrderItem::tf_item_name_Change() {
    itemArea_Change();
}

void OrderItem::tf_item_number_Change() {
    itemArea_Change();
}

void OrderItem::tf_unit_price_Change() {
    itemArea_Change();
}

void OrderItem::tf_quantity_Change() {
    itemArea_Change();
}

void OrderItem::tf_number_in_stock_Change() {
    itemArea_Change();
}

void OrderItem::pb_search_Click() {
    forms.get<ItemSearch>().MyLoad();
}

void OrderItem::pb_clear_Click() {
    tf_item_name->setText(QString());
    tf_unit_price->setText(QString());
    tf_number_in_stock->setText(QString());
    tf_item_number->setText(QString());
    tf_quantity->setText(QString());
    tf_description->setText(QString());
    item_picture->setPicture(QString());
    tf_item_name->setEnabled(true);
    tf_item_number->setEnabled(true);
    tf_quantity->setEnabled(false);
    pb_search->setEnabled(true);
    // The next item is typed where the search starts.
    tf_item_name->setFocus();
}

void OrderItem::pb_order_item_Click() {
    storeItemLine();
}

// The customer fields come from the order's customer as the file holds it, and the item
// fields from indata's current record (where the item search left it), not from the
// boxes, which only show them.
bool OrderItem::storeItemLine() {
    if (!OkToOrder()) {
        refuse(QStringLiteral("Please fill in required fields"));
        return false;
    }
    const QString typed = tf_quantity->Text();
    const std::optional<std::int64_t> quantity = typedQuantity(typed);
    if (!quantity) {
        return false;
    }
    if (tf_order_number->Text().isEmpty()) {
        refuse(QStringLiteral("This form has no order to add the item to; nothing was stored"));
        return false;
    }
    Recordset& lines = *olv().ordata.recordset();
    try {
        const std::shared_ptr<Recordset> customer = orderCustomer();
        if (!customer) {
            return false;
        }
        const Recordset& item = *olv().indata.recordset();
        const Value unitPrice = item.Fields(QStringLiteral("unit_price"));
        QString productTotal;
        try {
            productTotal = Module1::MultiplyMoney(unitPrice.text(), typed);
        } catch (const Module1::MoneyError& error) {
            refuse(QStringLiteral("The line total of %1 at %2 cannot be stored: %3; nothing was "
                                  "stored")
                       .arg(typed.trimmed(), unitPrice.text(), error.message()));
            return false;
        }
        std::vector<std::pair<QString, Value>> line = {{kOrderNumber, tf_order_number->Text()}};
        for (const char* field : {"customer_number", "first_name", "last_name", "address_1",
                                  "ADDRESS_2", "city", "state", "zip_code"}) {
            line.emplace_back(QLatin1String(field), customer->Fields(QLatin1String(field)));
        }
        for (const char* field : {"item_number", "short_description", "location"}) {
            line.emplace_back(QLatin1String(field), item.Fields(QLatin1String(field)));
        }
        line.emplace_back(QStringLiteral("quantity"), *quantity);
        line.emplace_back(QStringLiteral("unit_price"), unitPrice);
        line.emplace_back(QStringLiteral("product_total"), productTotal);
        for (const char* field :
             {"tax", "SHIPPING", "total_cost", "PAYMENT_TYPE", "CREDIT_CARD_NUMBER",
              "EXPIRATION_DATE", "AUTHORIZATION_NUMBER", "confirmation_number", "SHIP_DATE"}) {
            line.emplace_back(QLatin1String(field), kNotSet);
        }

        lines.AddNew();
        for (const auto& [field, value] : line) {
            lines.Collect(field, value);
        }
        lines.Update();
    } catch (const DbError& error) {
        lines.CancelUpdate();
        refuse(engineFailureText(QStringLiteral("The item line was not stored"), error),
               MB_ICONERROR);
        return false;
    }
    pb_clear_Click();
    return true;
}

// The typed quantity, or none when it is not one; then the clerk has been told why.
std::optional<std::int64_t> OrderItem::typedQuantity(const QString& typed) {
    const TypedQuantity quantity = readQuantity(typed);
    switch (quantity.kind) {
        case TypedQuantity::Whole:
            return quantity.value;
        case TypedQuantity::NotANumber:
            refuse(QStringLiteral("The quantity must be a number; nothing was stored"));
            break;
        case TypedQuantity::Fraction:
            refuse(QStringLiteral("The quantity must be a whole number; nothing was stored"));
            break;
        case TypedQuantity::TooLarge:
            refuse(QStringLiteral("The quantity is too large; nothing was stored"));
            break;
    }
    return std::nullopt;
}

// The order's customer as the file holds it: the one its stored lines carry, or for its
// first line the one this form was opened for. Not cidata's current record, which follows
// whichever customer the customer form shows meanwhile. Null, with the clerk told why,
// when that customer is no longer on file.
std::shared_ptr<Recordset> OrderItem::orderCustomer() {
    QString number = tf_customer_number->Text();
    const std::shared_ptr<Recordset> stored =
        lookUp(QStringLiteral("SELECT customer_number from ordb where %1")
                   .arg(fieldIs(kOrderNumber, tf_order_number->Text())));
    if (!stored->IsEOF()) {
        number = stored->Fields(kCustomerNumber).text();
    }
    std::shared_ptr<Recordset> customer =
        lookUp(QStringLiteral("SELECT * from cidb where %1").arg(fieldIs(kCustomerNumber, number)));
    if (customer->IsEOF()) {
        refuse(QStringLiteral("Customer %1 of order %2 is not on file; nothing was stored")
                   .arg(number, tf_order_number->Text()));
        return nullptr;
    }
    return customer;
}

// A query of its own on the main window's file, so that no shared current record moves.
std::shared_ptr<Recordset> OrderItem::lookUp(const QString& select) const {
    DataControl look;
    look.setRecordset(olv().ordata.recordset());
    look.ReadOnly = true;
    look.RecordSource = select;
    look.Refresh();
    return look.recordset();
}

void OrderItem::pb_place_order_Click() {
    // A pending line that cannot be stored keeps the clerk here to mend it.
    if (OkToOrder() && !storeItemLine()) {
        return;
    }
    forms.get<PlaceOrder>();
    // The place order form unloads itself when it cannot take the order: the clerk goes
    // on here.
    if (forms.loaded<PlaceOrder>()) {
        Hide();
    }
}

void OrderItem::pb_cancel_Click() {
    if (!deleteOrderLines()) {
        return;
    }
    Unload();
    CustomerInformation& customer = forms.get<CustomerInformation>();
    if (!customer.Visible()) {
        customer.Show();
    }
}

// Deletes exactly the lines of this form's order; the customer's other orders stay.
// False, with a message, when they could not be deleted; then every line is kept.
bool OrderItem::deleteOrderLines() {
    const QString number = tf_order_number->Text();
    const QString ofOrder = fieldIs(kOrderNumber, number);
    DataControl& ordata = olv().ordata;
    try {
        ordata.RecordSource =
            QStringLiteral("SELECT * from ordb where %1 ORDER BY order_number").arg(ofOrder);
        ordata.Refresh();
        SearchData.setRecordset(ordata.recordset());
        Recordset& lines = *SearchData.recordset();
        // All lines go, or none: a half-deleted order would still look like one.
        Transaction allLines(*lines.database());
        for (lines.FindFirst(ofOrder); !number.isEmpty() && !lines.NoMatch();
             lines.FindFirst(ofOrder)) {
            lines.Delete();
            lines.MoveFirst();
        }
        allLines.commit();
    } catch (const DbError& error) {
        refuse(engineFailureText(QStringLiteral("Order %1 was not cancelled").arg(number), error),
               MB_ICONERROR);
        return false;
    }
    return true;
}
