#include "tests/checkout/CheckoutClerk.h"

#include <stdexcept>

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "app/OLV.h"
#include "checkout/CreditCheck.h"
#include "checkout/PlaceOrder.h"
#include "customers/CustomerInformation.h"
#include "customers/CustomerSearch.h"
#include "data/Database.h"
#include "data/Jet.h"
#include "data/Recordset.h"
#include "ordering/ItemSearch.h"
#include "ordering/OrderItem.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/FormRegistry.h"
#include "ui/Grid.h"
#include "ui/TextBox.h"

CheckoutClerk::CheckoutClerk(WorkFolder::Contents contents) : program(contents) {}

namespace {

// Clicks the grid row whose first column holds the text.
void clickRowWith(Grid& grid, const QString& text) {
    for (int row = 1; row < grid.Rows(); ++row) {
        if (grid.TextMatrix(row, 1) == text) {
            grid.scrollTo(grid.model()->index(row - 1, 1));
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(row, 1).center());
            return;
        }
    }
    throw std::logic_error("no grid row holds " + text.toStdString());
}

}  // namespace

OrderItem& CheckoutClerk::startOrder(const QString& customerNumber) {
    CustomerInformation& customer = program.customerForm();
    type(customer.tf_customer_number, customerNumber);
    click(customer.pb_search);
    CustomerSearch* search = forms.loaded<CustomerSearch>();
    if (!search) {
        throw std::logic_error("the customer is not on file");
    }
    clickRowWith(*search->search_grid, customerNumber);
    click(search->pb_select);
    program.menu("mnu_order_item").trigger();
    OrderItem* form = forms.loaded<OrderItem>();
    if (!form) {
        throw std::logic_error("\"Order Item\" did not open the order item form");
    }
    return *form;
}

void CheckoutClerk::chooseItem(int itemNumber) {
    OrderItem& form = forms.get<OrderItem>();
    type(form.tf_item_number, QString::number(itemNumber));
    click(form.pb_search);
    ItemSearch* search = forms.loaded<ItemSearch>();
    if (!search) {
        throw std::logic_error("the item search found nothing");
    }
    clickRowWith(*search->search_grid, QString::number(itemNumber));
    click(search->pb_select);
}

void CheckoutClerk::orderItem(int itemNumber, const QString& quantity) {
    chooseItem(itemNumber);
    OrderItem& form = forms.get<OrderItem>();
    type(form.tf_quantity, quantity);
    click(form.pb_order_item);
}

void CheckoutClerk::storeOrder(const QString& orderNumber, const std::vector<StoredLine>& lines) {
    const auto db = Database::open(QStringLiteral("olv.mdb"));
    const QString customer = orderNumber.section(QLatin1Char('-'), 0, 0);
    for (const StoredLine& line : lines) {
        db->execute(
            QStringLiteral(
                "INSERT INTO ordb (order_number, customer_number, first_name, last_name, "
                "address_1, ADDRESS_2, city, state, zip_code, item_number, short_description, "
                "location, quantity, unit_price, product_total, tax, SHIPPING, total_cost, "
                "PAYMENT_TYPE, CREDIT_CARD_NUMBER, EXPIRATION_DATE, AUTHORIZATION_NUMBER, "
                "confirmation_number, SHIP_DATE) VALUES (%1, %2, 'ANN', 'LI', '7 HARBOR ROAD', "
                "'', 'PORTLAND', 'ME', '04101', %3, %4, 'A1', %5, %6, 'stored', -1, -1, -1, -1, "
                "-1, -1, -1, -1, -1)")
                .arg(quoteText(orderNumber), quoteText(customer))
                .arg(line.itemNumber)
                .arg(quoteText(line.description))
                .arg(line.quantity)
                .arg(line.unitPrice));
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
    if (!item.pb_place_order->isEnabled()) {
        throw std::logic_error("\"Place Order\" is disabled");
    }
    click(item.pb_place_order);
    return forms.loaded<PlaceOrder>();
}

void CheckoutClerk::type(QWidget* box, const QString& keys) {
    QTest::mouseClick(box, Qt::LeftButton);
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->end(false);
    }
    QTest::keyClicks(box, keys);
}

void CheckoutClerk::typeInto(ComboBox* box, const QString& keys) {
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    box->lineEdit()->end(false);
    QTest::keyClicks(box, keys);
}

void CheckoutClerk::click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void CheckoutClerk::pressKey(QWidget* widget, Qt::Key key) {
    QTest::keyClick(widget, key);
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
    const auto lines = Database::open(QStringLiteral("olv.mdb"))->OpenRecordset(source);
    const QStringList fields = lines->FieldNames();
    std::vector<LineFields> stored;
    for (std::int64_t i = 0; i < lines->RecordCount(); ++i) {
        LineFields line;
        for (const QString& field : fields) {
            line[field] = lines->Fields(field).text();
        }
        stored.push_back(line);
        lines->MoveNext();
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

QByteArray databaseBytes(const StartedProgram& program) {
    QByteArray bytes;
    const QDir folder(program.folder.path());
    for (const QString& name : folder.entryList({QStringLiteral("olv.mdb*")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            bytes += file.readAll();
        }
    }
    return bytes;
}
