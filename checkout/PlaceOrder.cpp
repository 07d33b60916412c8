#include "checkout/PlaceOrder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <QFrame>

#include "checkout/CardDigits.h"
#include "checkout/CreditCheck.h"
#include "checkout/Receipt.h"
#include "common/DigitEntry.h"
#include "common/EngineFailure.h"
#include "common/GridFill.h"
#include "common/MainForm.h"
#include "customers/CustomerInformation.h"
#include "data/DbError.h"
#include "data/Jet.h"
#include "data/Recordset.h"
#include "data/Transaction.h"
#include "money/Module1.h"
#include "ordering/OrderItem.h"
#include "ui/Button.h"
#include "ui/Characters.h"
#include "ui/ComboBox.h"
#include "ui/Dialogs.h"
#include "ui/FormRegistry.h"
#include "ui/Grid.h"
#include "ui/Label.h"
#include "ui/Services.h"
#include "ui/TextBox.h"

namespace {

constexpr std::uint32_t kLightGrey = 0x00C0C0C0;
constexpr std::uint32_t kYellow = 0x0000FFFF;
constexpr std::uint32_t kRed = 0x000000FF;

constexpr int kItemNameColumn = 2;
constexpr int kExpiryWindowPast = 50;  // years before today that two year digits can mean

// Digits grouped 4-4-4-4, or 4-6-5 for AMEX, as they are typed; a dash the clerk types at
// a group's end stays. The rules count characters, not digits.
const DigitGroups kCardDigits{QLatin1Char('-'), {5, 10, 15}, 20};
const DigitGroups kAmexDigits{QLatin1Char('-'), {5, 12}, 18};
// MM/YY as it is typed: "1/" becomes "01/", "123" becomes "12/3".
const DigitGroups kExpiryDigits{QLatin1Char('/'), {3}, 6, true};

const QString kOrderNumber = QStringLiteral("order_number");
const QString kAmex = QStringLiteral("AMEX");
const QString kTaxRate = QStringLiteral("0.045");
const QString kShippingRate = QStringLiteral("0.05");
const QString kFlatShipping = QStringLiteral("$ 4.50");
const QString kPending = QStringLiteral("PENDING");
const QString kExpirationTitle = QStringLiteral("Credit Card Expiration");
const QString kPlaceOrderTitle = QStringLiteral("Place Order");

// clang-format off
const GridColumns kColumns = {
    //  caption       width  alignment    field
    {"",               290},
    {"Part No.",      1000, AlignCentre, "item_number"},
    {"Item Name",     3000, AlignLeft,   "short_description"},
    {"Qty.",           500, AlignCentre, "quantity"},
    {"Unit Price",    1000, AlignCentre, "unit_price"},
};
// clang-format on

// The value of the digits a text starts with; 0 when it starts with none.
int leadingNumber(const QString& text) {
    int value = 0;
    for (const QChar c : text) {
        if (!isDigit(c)) {
            break;
        }
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// The year nearest to this year that ends in the two digits: from fifty years back to
// forty-nine ahead, so a card printed "30" runs to 2030 and an old "99" is 1999.
int expiryYear(int twoDigits, int thisYear) {
    const int earliest = thisYear - kExpiryWindowPast;
    return earliest + ((twoDigits - earliest) % 100 + 100) % 100;
}

// Whether the text is a card number of so many digits, grouped by dashes only.
bool holdsCardDigits(const QString& text, int digits) {
    int counted = 0;
    for (const QChar c : text) {
        if (isDigit(c)) {
            ++counted;
        } else if (c != QLatin1Char('-')) {
            return false;
        }
    }
    return counted == digits;
}

bool isMonthSlashYear(const QString& date) {
    return date.size() == 5 && isDigit(date[0]) && isDigit(date[1]) &&
           date[2] == QLatin1Char('/') && isDigit(date[3]) && isDigit(date[4]);
}

// Writes over a text's characters where they lie, reaching every QString that shares
// them. Texts in read-only memory (literals) are left alone.
void overwriteInPlace(const QString& shared) {
    if (shared.isEmpty() || !shared.data_ptr().isMutable()) {
        return;
    }
    std::fill_n(const_cast<QChar*>(shared.constData()), shared.size(), QLatin1Char('0'));
}

int quarterOfFreeSpace(int outer, int inner) {
    return qRound((static_cast<float>(outer) - static_cast<float>(inner)) / 4.0f);
}

void setupLine(QFrame& line) {
    line.setFrameShape(QFrame::HLine);
    line.setFrameShadow(QFrame::Sunken);
}

}  // namespace

design::FormDesign PlaceOrder::design() {
    using namespace design;
    using Self = PlaceOrder;
    const BackColor lightGrey{kLightGrey};
    const Font header{"Times New Roman", 9.75, true};
    const Setup cardPastes = pastesTyped([this]() -> const DigitGroups& { return cardDigits(); });
    // The header shows which order is checked out: the clerk cannot retype it, and Tab
    // and the first focus go to the payment.
    const Setup readOnly{[](QObject& object) {
        TextBox& box = static_cast<TextBox&>(object);
        box.setReadOnly(true);
        box.setFocusPolicy(Qt::ClickFocus);
    }};
    // clang-format off
    return {
        // name          kind                caption        left   top  width height  properties
        {"PlaceOrder",   FormKind::MdiChild, "Place Order", 2490, 1800, 7530, 4095,  {FixedSingle, NoMinMax}},
        {
            //      member / name                                        caption           left   top  width height  properties
            control(st_name, "st_name",                                  "Name:",           150,   75,  555,  180, {RightAligned}),
            control(tf_name, "tf_name",                                  "",                750,   75, 2880,  225, {NoBorder, lightGrey, ForeColor{kYellow}, header, readOnly}),
            control(st_customer_number, "st_customer_number",            "Customer #:",    5100,   75, 1065,  255, {RightAligned}),
            control(tf_customer_number, "tf_customer_number",            "",               6225,   75, 1170,  255, {NoBorder, lightGrey, ForeColor{kYellow}, MaxLength{8}, header, readOnly}),
            control(st_order_number, "st_order_number",                  "Order #:",       5100,  300, 1065,  255, {RightAligned}),
            control(tf_order_number, "tf_order_number",                  "",               6225,  300, 1170,  255, {NoBorder, lightGrey, ForeColor{kRed}, MaxLength{OrderItem::OrderNumberLength}, header, readOnly}),
            dataControl(SearchData, "SearchData",                        "SearchData",     1425,  450, 2115,  300),
            control(st_payment_type, "st_payment_type",                  "Payment Type:",   150,  900, 1140,  240, {RightAligned}),
            control(cb_payment_type, "cb_payment_type",                  "",               1425,  825, 2115,  315, {on::Change(&Self::cb_payment_type_Change), on::Click(&Self::cb_payment_type_Click), on::KeyPress(&Self::cb_payment_type_KeyPress), on::LostFocus(&Self::cb_payment_type_LostFocus)}),
            control(st_card_number, "st_card_number",                    "Card Number:",    225, 1200, 1065,  240, {RightAligned}),
            control(tf_card_number, "tf_card_number",                    "",               1425, 1125, 2115,  285, {Disabled, on::Change(&Self::tf_card_number_Change), on::KeyPress(&Self::tf_card_number_KeyPress), on::LostFocus(&Self::tf_card_number_LostFocus), cardPastes}),
            control(st_expiration_date, "st_expiration_date",            "Expiration Date:",  75, 1500, 1215,  240, {RightAligned}),
            control(tf_expiration_date, "tf_expiration_date",            "",               1425, 1425, 1440,  285, {Disabled, on::Change(&Self::tf_expiration_date_Change), on::GotFocus(&Self::tf_expiration_date_GotFocus), pastesTyped(kExpiryDigits)}),
            control(st_confirmation, "st_confirmation",                  "Confirmation:",   225, 1875, 1065,  240, {RightAligned}),
            control(tf_confirmation, "tf_confirmation",                  "",               1425, 1800, 2115,  285, {Disabled}),
            control(st_product_total, "st_product_total",                "Product Total:", 4050,  900, 1140,  240, {RightAligned}),
            control(tf_product_total, "tf_product_total",                "",               5325,  825, 2040,  285, {Disabled, RightAligned}),
            control(st_tax, "st_tax",                                    "Tax:",           4650, 1200,  540,  240, {RightAligned}),
            control(tf_tax, "tf_tax",                                    "",               5325, 1125, 2040,  285, {Disabled, RightAligned}),
            control(st_shipping_and_handling, "st_shipping_and_handling", "S/H:",          4725, 1500,  465,  240, {RightAligned}),
            control(tf_shipping_and_handling, "tf_shipping_and_handling", "",              5325, 1425, 2040,  285, {Disabled, RightAligned}),
            control(st_total_cost, "st_total_cost",                      "Total Cost:",    4350, 1875,  915,  240, {RightAligned}),
            control(tf_total_cost, "tf_total_cost",                      "",               5325, 1800, 2040,  285, {Disabled, RightAligned}),
            control(Line, "Line",                                        "",                  0, 2235, 7500,   30, {Setup{[](QObject& line) { setupLine(static_cast<QFrame&>(line)); }}}),
            control(search_grid, "search_grid",                          "",                150, 2400, 5865, 1590, {listGridDesign(5, 1, Grid::Bars::Both)}),
            control(pb_credit_check, "pb_credit_check",                  "Credit Check",   6225, 2400, 1140,  315, {Disabled, Default, on::Click(&Self::pb_credit_check_Click)}),
            control(pb_thank_you, "pb_thank_you",                        "\"Thank You\"",  6225, 2850, 1140,  315, {Disabled, on::Click(&Self::pb_thank_you_Click)}),
            control(pb_cancel, "pb_cancel",                              "&Cancel",        6225, 3600, 1140,  315, {on::Click(&Self::pb_cancel_Click)}),
            control(pb_print_receipt, "pb_print_receipt",                "&Print Receipt", 6225, 3225, 1140,  315, {Disabled, on::Click(&Self::pb_print_receipt_Click)}),
        }};
    // clang-format on
}

void PlaceOrder::Form_Load() {
    setLeft(quarterOfFreeSpace(olv().Width(), Width()));
    setTop(quarterOfFreeSpace(olv().Height(), Height()));
    // Loading an order form here would bring an order back while it is placed, which
    // closes this form: without one there is no order to place.
    const OrderItem* order = forms.loaded<OrderItem>();
    if (!order) {
        leaveWithout(QStringLiteral("Order number not found"), QStringLiteral("Search Failure"));
        return;
    }
    showCustomerOf(*order);
    tf_order_number->setText(order->tf_order_number->Text());
    cb_payment_type->setFocus();
    try {
        MyLoad();
    } catch (const DbError& error) {
        leaveWithout(engineFailureText(totalsNotStored(), error), kPlaceOrderTitle);
    } catch (const Module1::MoneyError& error) {
        leaveWithout(totalsNotStored() + QStringLiteral(": ") + error.message(), kPlaceOrderTitle);
    }
}

QString PlaceOrder::totalsNotStored() const {
    return QStringLiteral("The totals of order %1 were not stored").arg(tf_order_number->Text());
}

void PlaceOrder::Form_Unload() {
    wipeCardNumber();
    // Whichever way this form goes, the order goes on where it was built, unless
    // "Thank You" has closed it.
    if (OrderItem* order = forms.loaded<OrderItem>(); order && !order->Visible()) {
        order->Show();
    }
}

void PlaceOrder::leaveWithout(const QString& message, const QString& title) {
    services().MsgBox(message, MB_ICONERROR, title);
    Unload();
}

QString PlaceOrder::GetQueryString() {
    return fieldIs(kOrderNumber, tf_order_number->Text());
}

void PlaceOrder::setup() {
    search_grid->setFontBold(true);
    layOutColumns(*search_grid, kColumns);
    search_grid->setFontBold(false);
    for (const char* type : {"AMEX", "MASTER CARD", "VISA", "DISCOVER"}) {
        cb_payment_type->AddItem(QLatin1String(type));
    }
}

void PlaceOrder::MyLoad() {
    setup();
    const QString criterion = GetQueryString();
    const std::int64_t count = queryMatches(
        olv().ordata, QStringLiteral("SELECT * from ordb where %1 ORDER BY item_number"), criterion,
        SearchData);
    if (count < 1) {
        leaveWithout(QStringLiteral("Order number not found"), QStringLiteral("Search Failure"));
        return;
    }
    showTotals(fillGrid(*SearchData.recordset(), count));
    storeTotals(criterion);
    narrowForScrollBar(*search_grid, kItemNameColumn, count);
}

// One grid row per line; the product total of the lines.
QString PlaceOrder::fillGrid(Recordset& lines, std::int64_t count) {
    QString productTotal = QStringLiteral("0");
    fillRows(*search_grid, lines, count, [this, &productTotal](const Recordset& line) {
        writeFields(*search_grid, line, kColumns);
        const QString lineAmount =
            Module1::MultiplyMoney(line.Fields(QStringLiteral("unit_price")).text(),
                                   line.Fields(QStringLiteral("quantity")).text());
        productTotal = Module1::AddMoney(productTotal, lineAmount);
    });
    return productTotal;
}

void PlaceOrder::showTotals(const QString& productTotal) {
    using namespace Module1;
    tf_product_total->setText(productTotal);
    tf_tax->setText(MultiplyMoney(productTotal, kTaxRate));
    // A flat charge below $ 90.00 of products, five per cent from there on.
    const Currency percentage =
        Currency::fromText(productTotal) * Factor::leadingNumber(kShippingRate);
    tf_shipping_and_handling->setText(percentage < Currency::fromText(kFlatShipping)
                                          ? kFlatShipping
                                          : MultiplyMoney(productTotal, kShippingRate));
    tf_total_cost->setText(AddMoney(tf_product_total->Text(),
                                    AddMoney(tf_shipping_and_handling->Text(), tf_tax->Text())));
}

// Every line of the order carries the same totals: all are written or none.
void PlaceOrder::storeTotals(const QString& criterion) {
    Recordset& lines = *SearchData.recordset();
    Transaction transaction(*lines.database());
    for (lines.FindFirst(criterion); !lines.NoMatch(); lines.FindNext(criterion)) {
        lines.Edit();
        lines.Collect(QStringLiteral("tax"), tf_tax->Text());
        lines.Collect(QStringLiteral("SHIPPING"), tf_shipping_and_handling->Text());
        lines.Collect(QStringLiteral("total_cost"), tf_total_cost->Text());
        lines.Update();
    }
    transaction.commit();
}

// A payment type counts when it is one of the list's, in any case, letter for letter.
void PlaceOrder::recognisePaymentType() {
    const QString text = cb_payment_type->Text();
    if (text.isEmpty()) {
        return;
    }
    for (int i = 0; i < cb_payment_type->ListCount(); ++i) {
        if (text.toUpper() == cb_payment_type->List(i)) {
            tf_card_number->setEnabled(true);
            tf_card_number->setFocus();
        }
    }
}

void PlaceOrder::cb_payment_type_Change() {
    recognisePaymentType();
}

void PlaceOrder::cb_payment_type_Click() {
    recognisePaymentType();
}

// Sees the text before the key reaches it.
void PlaceOrder::cb_payment_type_KeyPress(int&) {
    recognisePaymentType();
}

void PlaceOrder::cb_payment_type_LostFocus() {
    if (cb_payment_type->Text().isEmpty()) {
        return;
    }
    cb_payment_type->setText(cb_payment_type->Text().toUpper());
    recognisePaymentType();
}

bool PlaceOrder::isAmex() const {
    return cb_payment_type->Text() == kAmex;
}

const DigitGroups& PlaceOrder::cardDigits() const {
    return isAmex() ? kAmexDigits : kCardDigits;
}

void PlaceOrder::tf_card_number_Change() {
    filterTyping(*tf_card_number, cardDigits());
}

void PlaceOrder::enableExpirationDateWhenComplete() {
    const qsizetype complete = isAmex() ? 17 : 19;
    const QString text = tf_card_number->Text();
    if (!text.isEmpty() && text.size() == complete) {
        tf_expiration_date->setEnabled(true);
    }
}

// Sees the text before the key: the key after the last digit enables the date.
void PlaceOrder::tf_card_number_KeyPress(int&) {
    enableExpirationDateWhenComplete();
}

void PlaceOrder::tf_card_number_LostFocus() {
    enableExpirationDateWhenComplete();
}

void PlaceOrder::tf_expiration_date_GotFocus() {
    tf_expiration_date->setSelStart(0);
    tf_expiration_date->setSelLength(static_cast<int>(tf_expiration_date->Text().size()));
}

void PlaceOrder::tf_expiration_date_Change() {
    filterTyping(*tf_expiration_date, kExpiryDigits);
    CheckEnableCreditCheck();
}

PlaceOrder::Expiry PlaceOrder::expiry() const {
    const QString date = tf_expiration_date->Text();
    if (date.size() != 5) {
        return Expiry::Incomplete;
    }
    const int month = leadingNumber(date.left(2));
    const QDate today = services().Today();
    const int year = expiryYear(leadingNumber(date.right(2)), today.year());
    if (month > 12) {
        return Expiry::InvalidMonth;
    }
    if (year < today.year()) {
        return Expiry::ExpiredYear;
    }
    if (year == today.year() && month < today.month()) {
        return Expiry::ExpiredMonth;
    }
    return Expiry::Valid;
}

bool PlaceOrder::VerifyExpirationDate() {
    switch (expiry()) {
        case Expiry::Incomplete:
            return false;
        case Expiry::InvalidMonth:
            services().MsgBox(QStringLiteral("You have entered an invalid date"), MB_ICONWARNING,
                              kExpirationTitle);
            return false;
        case Expiry::ExpiredYear:
            services().MsgBox(QStringLiteral("Credit card has expired"), MB_ICONWARNING,
                              kExpirationTitle);
            return false;
        case Expiry::ExpiredMonth:
            services().MsgBox(QStringLiteral("Credit card has expired"), MB_ICONWARNING,
                              QStringLiteral("Credit Card Expriation"));
            return false;
        case Expiry::Valid:
            break;
    }
    return true;
}

void PlaceOrder::CheckEnableCreditCheck() {
    const auto present = [this] {
        return !cb_payment_type->Text().isEmpty() && !tf_card_number->Text().isEmpty() &&
               !tf_expiration_date->Text().isEmpty();
    };
    const bool ready = present() && tf_confirmation->Text().isEmpty();
    const bool valid = VerifyExpirationDate();
    if (ready && valid) {
        pb_credit_check->setEnabled(true);
        pb_thank_you->setEnabled(false);
        pb_credit_check->setDefault(true);
    } else {
        pb_credit_check->setEnabled(false);
    }
    if (present() && !tf_confirmation->Text().isEmpty()) {
        // The confirmation is for this payment: it stays as it was checked.
        lockPayment(true);
        pb_credit_check->setEnabled(false);
        pb_thank_you->setEnabled(true);
        pb_thank_you->setFocus();
        pb_thank_you->setDefault(true);
    }
    // A receipt needs the confirmation number, as "Thank You" does.
    pb_print_receipt->setEnabled(pb_thank_you->isEnabled());
}

void PlaceOrder::pb_credit_check_Click() {
    // A check still running for an order form that has gone is of no use to this one.
    if (CreditCheck* running = forms.loaded<CreditCheck>();
        running && !running->isCheckFor(*this)) {
        running->Unload();
    }
    forms.get<CreditCheck>().Show();
}

void PlaceOrder::pb_thank_you_Click() {
    const QString notStored = QStringLiteral("nothing was stored");
    try {
        const LinesState lines = storedLinesState();
        if (refusedAsNotTotalled(lines, notStored)) {
            // An order that is gone has nothing left to check out.
            if (lines == LinesState::Gone) {
                endCheckout();
            }
            return;
        }
        if (refusedPayment(notStored)) {
            return;
        }
        if (!storePayment(GetQueryString())) {
            refusedAsNotTotalled(LinesState::Changed, notStored);
            return;
        }
    } catch (const DbError& error) {
        services().MsgBox(engineFailureText(QStringLiteral("The payment of order %1 was not stored")
                                                .arg(tf_order_number->Text()),
                                            error),
                          MB_ICONERROR, kPlaceOrderTitle);
        return;
    }
    endCheckout();
}

void PlaceOrder::endCheckout() {
    forms.unload<OrderItem>();
    Unload();
    forms.get<CustomerInformation>().Show();
}

// Like the totals, the payment goes into every line of the order or into none; into none
// (false) when the lines are no longer those totalled.
bool PlaceOrder::storePayment(const QString& criterion) {
    Recordset& lines = queryOrderLines(criterion);
    Transaction transaction(*lines.database());
    if (linesStateOf(lines, criterion) != LinesState::AsTotalled) {
        return false;
    }
    const QString paymentType = listedPaymentType();
    for (lines.FindFirst(criterion); !lines.NoMatch(); lines.FindNext(criterion)) {
        lines.Edit();
        lines.Collect(QStringLiteral("PAYMENT_TYPE"), paymentType);
        lines.Collect(QStringLiteral("CREDIT_CARD_NUMBER"), lastFourDigits(tf_card_number->Text()));
        lines.Collect(QStringLiteral("EXPIRATION_DATE"), tf_expiration_date->Text());
        lines.Collect(QStringLiteral("confirmation_number"), tf_confirmation->Text());
        lines.Collect(QStringLiteral("AUTHORIZATION_NUMBER"), Value(-1));
        lines.Collect(QStringLiteral("SHIP_DATE"), Value(-1));
        lines.Collect(QStringLiteral("status"), kPending);
        lines.Update();
    }
    transaction.commit();
    return true;
}

Recordset& PlaceOrder::queryOrderLines(const QString& criterion) {
    DataControl& ordata = olv().ordata;
    ordata.RecordSource = QStringLiteral("SELECT * from ordb where %1").arg(criterion);
    ordata.Refresh();
    return *ordata.recordset();
}

// The order's lines as the file holds them now, against those the grid lists and the
// totals shown: another road may have added, changed or removed lines since they were
// totalled.
PlaceOrder::LinesState PlaceOrder::storedLinesState() {
    const QString criterion = GetQueryString();
    return linesStateOf(queryOrderLines(criterion), criterion);
}

PlaceOrder::LinesState PlaceOrder::linesStateOf(Recordset& lines, const QString& criterion) const {
    std::vector<QStringList> stored;
    bool totalsAsShown = true;
    for (lines.FindFirst(criterion); !lines.NoMatch(); lines.FindNext(criterion)) {
        QStringList& line = stored.emplace_back();
        for (const GridColumn& column : kColumns) {
            if (column.field) {
                line << lines.Fields(QLatin1String(column.field)).text();
            }
        }
        totalsAsShown =
            totalsAsShown && lines.Fields(QStringLiteral("tax")).text() == tf_tax->Text() &&
            lines.Fields(QStringLiteral("SHIPPING")).text() == tf_shipping_and_handling->Text() &&
            lines.Fields(QStringLiteral("total_cost")).text() == tf_total_cost->Text();
    }
    if (stored.empty()) {
        return LinesState::Gone;
    }
    std::vector<QStringList> listed;
    for (int row = 1; row < search_grid->Rows(); ++row) {
        QStringList& line = listed.emplace_back();
        for (std::size_t col = 0; col < kColumns.size(); ++col) {
            if (kColumns[col].field) {
                line << search_grid->TextMatrix(row, static_cast<int>(col));
            }
        }
    }
    std::sort(stored.begin(), stored.end());
    std::sort(listed.begin(), listed.end());
    return totalsAsShown && stored == listed ? LinesState::AsTotalled : LinesState::Changed;
}

// True, with the clerk told why and that the step was not done, when the order's lines are
// not those the form totalled.
bool PlaceOrder::refusedAsNotTotalled(LinesState lines, const QString& notDone) {
    const QString order = tf_order_number->Text();
    switch (lines) {
        case LinesState::AsTotalled:
            return false;
        case LinesState::Changed:
            warn(QStringLiteral("The lines of order %1 have changed since they were totalled; %2. "
                                "Press Cancel, then Place Order to total them again.")
                     .arg(order, notDone));
            break;
        case LinesState::Gone:
            warn(QStringLiteral("Order %1 is no longer on file; %2.").arg(order, notDone));
            break;
    }
    return true;
}

// True, with the clerk told why, when the payment cannot be taken as it stands (it was
// changed while the credit check ran). The confirmation was for another payment: it goes,
// and the payment can be corrected and checked again.
bool PlaceOrder::refusedPayment(const QString& notDone) {
    const QString fault = paymentFault();
    if (fault.isEmpty()) {
        return false;
    }
    warn(QStringLiteral("The payment cannot be taken as it stands: %1. Correct it and run the "
                        "credit check again; %2.")
             .arg(fault, notDone));
    tf_confirmation->setText(QString());
    lockPayment(false);
    pb_thank_you->setEnabled(false);
    CheckEnableCreditCheck();
    return true;
}

// Why the payment cannot be stored, in the clerk's words; empty when it can.
QString PlaceOrder::paymentFault() const {
    const QString type = listedPaymentType();
    if (type.isEmpty()) {
        return QStringLiteral("the payment type \"%1\" is not one of the list")
            .arg(cb_payment_type->Text());
    }
    const int digits = type == kAmex ? 15 : 16;
    if (!holdsCardDigits(tf_card_number->Text(), digits)) {
        return QStringLiteral("the card number is not complete: %1 takes %2 digits")
            .arg(type)
            .arg(digits);
    }
    const QString date = tf_expiration_date->Text();
    if (!isMonthSlashYear(date) || expiry() != Expiry::Valid) {
        return QStringLiteral("the expiration date \"%1\" is not a month to come as MM/YY")
            .arg(date);
    }
    return {};
}

// The list's entry that the payment type is, in any case; empty when it is none.
QString PlaceOrder::listedPaymentType() const {
    const QString text = cb_payment_type->Text().toUpper();
    for (int i = 0; i < cb_payment_type->ListCount(); ++i) {
        if (text == cb_payment_type->List(i)) {
            return cb_payment_type->List(i);
        }
    }
    return {};
}

void PlaceOrder::lockPayment(bool locked) {
    cb_payment_type->setEnabled(!locked);
    tf_card_number->setEnabled(!locked);
    tf_expiration_date->setEnabled(!locked);
}

// The full number is needed only until the payment is stored or dropped. Clearing the box
// alone would free its text, and the copy it draws from, with the digits still in them:
// both are written over first, through the texts the box hands out, which share them.
void PlaceOrder::wipeCardNumber() {
    overwriteInPlace(tf_card_number->Text());
    overwriteInPlace(tf_card_number->displayText());
    tf_card_number->setText(QString());
}

void PlaceOrder::warn(const QString& message) {
    services().MsgBox(message, MB_ICONWARNING, kPlaceOrderTitle);
}

void PlaceOrder::pb_print_receipt_Click() {
    const QString notPrinted = QStringLiteral("the receipt was not printed");
    try {
        if (refusedAsNotTotalled(storedLinesState(), notPrinted) || refusedPayment(notPrinted)) {
            return;
        }
    } catch (const DbError& error) {
        services().MsgBox(
            engineFailureText(QStringLiteral("The receipt of order %1 was not printed")
                                  .arg(tf_order_number->Text()),
                              error),
            MB_ICONERROR, kPlaceOrderTitle);
        return;
    }
    try {
        dialogs().Print(receipt(*this, services().Today()));
    } catch (const Module1::MoneyError& error) {
        services().MsgBox(QStringLiteral("The receipt of order %1 was not printed: %2")
                              .arg(tf_order_number->Text(), error.message()),
                          MB_ICONERROR, kPlaceOrderTitle);
    }
}

void PlaceOrder::pb_cancel_Click() {
    forms.get<OrderItem>().Show();
    Unload();
}
