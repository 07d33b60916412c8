/*
 * Drives the checkout forms as a clerk would and reads back what they left in the database file.
 * Orders are written straight into the file, the order item form is brought up on them, its button
 * opens the place order form, and the payment and credit check steps then work on that form. A
 * step that cannot go on throws, or hands back null where a form did not load, so fixtures can use
 * these methods in their constructors. The reading functions share one helper that turns records
 * into maps.
 */
#include "tests/checkout/CheckoutClerk.h"

#include <stdexcept>

#include <QTest>

#include "app/OLV.h"
#include "checkout/CreditCheck.h"
#include "checkout/PlaceOrder.h"
#include "customers/CustomerInformation.h"
#include "data/Database.h"
#include "data/Jet.h"
#include "ordering/OrderItem.h"
#include "tests/support/DatabaseFile.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/FormRegistry.h"
#include "ui/MainWindow.h"
#include "ui/TextBox.h"

CheckoutClerk::CheckoutClerk(WorkFolder::Contents contents) : Clerk(contents) {}

void CheckoutClerk::storeOrder(const QString& orderNumber, const std::vector<StoredLine>& lines) {
    const auto db = Database::open(QStringLiteral("olv.mdb"));
    // The customer number is the part before the first dash: "LIXA01-02" gives "LIXA01".
    const QString customer = orderNumber.section(QLatin1Char('-'), 0, 0);
    for (const StoredLine& line : lines) {
        // The six texts go to arg in one call, so a "%1" inside a description is not filled in
        // again. The -1 values and the NULL mark an order not yet checked out: tests read them
        // back as "-1" and "".
        db->execute(
            insertInto("ordb") +
            QStringLiteral(
                " VALUES (%1, %2, 'ANN', 'LI', '7 HARBOR ROAD', '', 'PORTLAND', 'ME', '04101', "
                "%3, %4, 'A1', %5, %6, 'stored', -1, -1, -1, -1, -1, -1, -1, -1, -1, NULL)")
                .arg(quoteText(orderNumber), quoteText(customer), QString::number(line.itemNumber),
                     quoteText(line.description), QString::number(line.quantity), line.unitPrice));
    }
}

OrderItem& CheckoutClerk::orderItem(const QString& orderNumber) {
    OrderItem* form = forms.loaded<OrderItem>();
    if (!form) {
        // The customer form hands its customer to the order item form.
        CustomerInformation& customer = program.customerForm();
        customer.tf_customer_number->setText(orderNumber.section(QLatin1Char('-'), 0, 0));
        customer.tf_first_name->setText(QStringLiteral("ANN"));
        customer.tf_last_name->setText(QStringLiteral("LI"));
        // The customer fields must be filled before this loads the form, and the customer form
        // unloaded after it.
        form = &forms.get<OrderItem>();
        customer.Unload();
    }
    // In place of the number it made, the order the test has stored.
    form->tf_order_number->setText(orderNumber);
    return *form;
}

PlaceOrder* CheckoutClerk::placeOrder(const QString& orderNumber) {
    OrderItem& item = orderItem(orderNumber);
    // The form learns of the lines stored behind its back.
    item.CheckEnableOrderItem();
    // Stops here rather than let a click on a disabled button end in an unexplained null.
    if (!item.pb_place_order->isEnabled()) {
        throw std::logic_error("\"Place Order\" is disabled");
    }
    click(item.pb_place_order);
    return forms.loaded<PlaceOrder>();
}

void CheckoutClerk::typeInto(ComboBox* box, const QString& keys) {
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    // Moves the cursor to the end without selecting, so keys append. Empty keys just make the box
    // ready for a Backspace.
    box->lineEdit()->end(false);
    QTest::keyClicks(box, keys);
}

void CheckoutClerk::typePayment(PlaceOrder& form, const QString& paymentType, const QString& card,
                                const QString& date) {
    typeInto(form.cb_payment_type, paymentType);
    type(form.tf_card_number, card);
    pressKey(form.tf_card_number, Qt::Key_Tab);
    type(form.tf_expiration_date, date);
}

void CheckoutClerk::runCreditCheck(PlaceOrder& form) {
    click(form.pb_credit_check);
    CreditCheck* check = creditCheck();
    if (!check) {
        throw std::logic_error("the credit check did not open");
    }
    // The dialog closes on its last tick, so its presence is asked before each call and check is
    // not used once it has gone.
    for (int tick = 0; tick < 10 && forms.loaded<CreditCheck>(); ++tick) {
        check->tmr_credit_check_Timer();
    }
    waitForMainWindow();
}

CreditCheck* CheckoutClerk::creditCheck() const {
    return forms.loaded<CreditCheck>();
}

void CheckoutClerk::waitForMainWindow() {
    program.main().activateWindow();
    if (!QTest::qWaitForWindowActive(&program.main())) {
        throw std::runtime_error("the main window did not become active again");
    }
}

namespace {

std::vector<LineFields> linesOf(const QString& source) {
    const StoredRecords lines = storedRecords(source);
    std::vector<LineFields> stored;
    for (const std::vector<Value>& row : lines.rows) {
        LineFields& line = stored.emplace_back();
        for (qsizetype field = 0; field < lines.fields.size(); ++field) {
            // Keys keep the spelling the file gives its fields, so look-ups must match it:
            // "SHIPPING", but "tax".
            line[lines.fields[field]] = row[field].text();
        }
    }
    return stored;
}

}  // namespace

std::vector<LineFields> storedLines() {
    return linesOf(QStringLiteral("ordb"));
}

std::vector<LineFields> storedLines(const QString& orderNumber) {
    return linesOf(QStringLiteral("SELECT * from ordb where %1")
                       .arg(fieldIs(QStringLiteral("order_number"), orderNumber)));
}
