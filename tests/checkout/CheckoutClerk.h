#pragma once

#include <map>
#include <ostream>
#include <vector>

#include <QString>
#include <QStringList>

#include "tests/app/StartedProgram.h"
#include "tests/support/Printing.h"

class ComboBox;
class Grid;
class CreditCheck;
class OrderItem;
class PlaceOrder;
class QAbstractButton;
class QWidget;
class TextBox;

// Texts in the notes of failed checks.
inline std::ostream& operator<<(std::ostream& out, const QString& text) {
    return out << text.toStdString();
}

// One item line of an order as the order item form stores it.
struct StoredLine {
    int itemNumber;
    QString description;
    int quantity;
    QString unitPrice;  // the plain number indb holds, e.g. "12.5"
};

// An order line read back from the file: field name to its text.
using LineFields = std::map<QString, QString>;

// The program started in a fresh working folder with orders stored in the file, driven
// as the clerk drives checkout: clicks on the real buttons, keys typed one by one into
// the real boxes.
class CheckoutClerk {
public:
    explicit CheckoutClerk(WorkFolder::Contents contents = WorkFolder::Inventory);

    // The real road to checkout: the stored customer chosen in the customer search and
    // "Order &Item" on the menu; the order item form.
    OrderItem& startOrder(const QString& customerNumber);
    // On the order item form: the item found by its number in the item search and
    // selected.
    void chooseItem(int itemNumber);
    // The item chosen, the quantity typed, "Order &Item".
    void orderItem(int itemNumber, const QString& quantity);

    // Stores the lines of an order straight into the file, the checkout fields not set.
    void storeOrder(const QString& orderNumber, const std::vector<StoredLine>& lines);
    // The order item form showing the order, as the clerk has built it; the customer
    // form is gone, as after "Order &Item".
    OrderItem& orderItem(const QString& orderNumber);
    // "Place &Order" on the order item form: the place order form, or null when it
    // did not stay.
    PlaceOrder* placeOrder(const QString& orderNumber);

    // Clicks into the widget and types the keys one by one after what it holds.
    void type(QWidget* box, const QString& keys);
    void typeInto(ComboBox* box, const QString& keys);
    void click(QAbstractButton* button);
    void pressKey(QWidget* widget, Qt::Key key);

    // Payment type, card number and expiry date typed in that order; the date field is
    // enabled by leaving the card number.
    void typePayment(PlaceOrder& form, const QString& paymentType, const QString& card,
                     const QString& date);
    // "Credit Check", then its ten ticks: the dialog completes.
    void runCreditCheck(PlaceOrder& form);
    CreditCheck* creditCheck() const;
    // Waits until the main window is active again (after a dialog closed).
    void waitForMainWindow();

    StartedProgram program;
};

// Every order line in the file, in the order they were stored.
std::vector<LineFields> storedLines();
// The lines of one order.
std::vector<LineFields> storedLines(const QString& orderNumber);
// The raw bytes of the database file and any journal beside it.
QByteArray databaseBytes(const StartedProgram& program);
