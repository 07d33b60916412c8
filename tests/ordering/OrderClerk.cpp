#include "tests/ordering/OrderClerk.h"

#include <stdexcept>

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QTest>

#include "app/OLV.h"
#include "customers/CustomerInformation.h"
#include "customers/CustomerSearch.h"
#include "data/Database.h"
#include "data/Jet.h"
#include "data/Recordset.h"
#include "ordering/ItemSearch.h"
#include "ordering/OrderItem.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/Grid.h"
#include "ui/TextBox.h"

OrderClerk::OrderClerk(WorkFolder::Contents contents) : program(contents) {}

void OrderClerk::type(QWidget* box, const QString& keys) {
    QTest::mouseClick(box, Qt::LeftButton);
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->end(false);
    }
    // One key a character; one beyond Latin-1 (an emoji) arrives as the text of its key.
    for (const char32_t c : keys.toUcs4()) {
        if (c < 0x80) {
            QTest::keyClick(box, static_cast<char>(c));
        } else {
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString::fromUcs4(&c, 1),
                                Qt::NoModifier);
        }
    }
}

void OrderClerk::click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void OrderClerk::clickRow(Grid& grid, int row) {
    grid.scrollTo(grid.model()->index(row - 1, 1));
    const QRect cell = grid.cellRect(row, 1);
    if (cell.isEmpty()) {
        throw std::logic_error("no such grid row to click");
    }
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
}

OrderItem& OrderClerk::startOrder(const QString& customerNumber) {
    CustomerInformation& customer = program.customerForm();
    type(customer.tf_customer_number, customerNumber);
    click(customer.pb_search);
    CustomerSearch* search = forms.loaded<CustomerSearch>();
    if (!search) {
        throw std::logic_error("the customer to order for is not on file");
    }
    click(search->pb_select);
    QAction& order = program.menu("mnu_order_item");
    if (!order.isEnabled()) {
        throw std::logic_error("\"Order Item\" is disabled for the chosen customer");
    }
    order.trigger();
    if (!forms.loaded<OrderItem>()) {
        throw std::logic_error("\"Order Item\" did not load the order-item form");
    }
    return orderForm();
}

ItemSearch* OrderClerk::searchItems(const QString& number, const QString& name) {
    OrderItem& form = orderForm();
    type(form.tf_item_number, number);
    type(form.tf_item_name, name);
    click(form.pb_search);
    return forms.loaded<ItemSearch>();
}

void OrderClerk::chooseItem(int itemNumber) {
    ItemSearch* search = searchItems(QString::number(itemNumber), {});
    if (!search) {
        throw std::logic_error("no such item to choose");
    }
    const Grid& grid = *search->search_grid;
    for (int row = 1; row < grid.Rows(); ++row) {
        if (grid.TextMatrix(row, 1) == QString::number(itemNumber)) {
            clickRow(*search->search_grid, row);
            click(search->pb_select);
            return;
        }
    }
    throw std::logic_error("the item is not listed under its own number");
}

void OrderClerk::orderItem(int itemNumber, const QString& quantity) {
    chooseItem(itemNumber);
    type(orderForm().tf_quantity, quantity);
    click(orderForm().pb_order_item);
}

OrderItem& OrderClerk::orderForm() const {
    OrderItem* form = forms.loaded<OrderItem>();
    if (!form) {
        throw std::logic_error("the order-item form is not loaded");
    }
    return *form;
}

void storeCustomer(const QString& number, const QString& first, const QString& last) {
    Database::open(QStringLiteral("olv.mdb"))
        ->execute(QStringLiteral("INSERT INTO cidb VALUES (%1, %2, %3, '1 MAIN ST', '', "
                                 "'DOVER', 'DE', '19901', '302-555-0100')")
                      .arg(quoteText(number), quoteText(first), quoteText(last)));
}

void storeLines(const QString& customerNumber, const QStringList& orderNumbers) {
    const auto db = Database::open(QStringLiteral("olv.mdb"));
    db->execute(QStringLiteral("BEGIN"));
    for (const QString& order : orderNumbers) {
        db->execute(
            QStringLiteral("INSERT INTO ordb (order_number, customer_number) VALUES (%1, %2)")
                .arg(quoteText(order), quoteText(customerNumber)));
    }
    db->execute(QStringLiteral("COMMIT"));
}

std::vector<QStringList> storedLines(const QString& orderNumber) {
    const auto lines = Database::open(QStringLiteral("olv.mdb"))
                           ->OpenRecordset(QStringLiteral("SELECT * FROM ordb WHERE %1")
                                               .arg(fieldIs("order_number", orderNumber)));
    std::vector<QStringList> stored;
    for (std::int64_t i = 0; i < lines->RecordCount(); ++i) {
        QStringList values;
        for (const QString& field : lines->FieldNames()) {
            const Value value = lines->Fields(field);
            values << (value.isNull() ? QStringLiteral("(null)") : value.text());
        }
        stored.push_back(values);
        lines->MoveNext();
    }
    return stored;
}

QStringList storedOrderNumbers() {
    const auto lines = Database::open(QStringLiteral("olv.mdb"))
                           ->OpenRecordset(QStringLiteral(
                               "SELECT * FROM ordb ORDER BY order_number, customer_number"));
    QStringList numbers;
    for (std::int64_t i = 0; i < lines->RecordCount(); ++i) {
        numbers << lines->Fields(QStringLiteral("order_number")).text();
        lines->MoveNext();
    }
    return numbers;
}
