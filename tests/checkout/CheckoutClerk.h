#pragma once

#include <map>
#include <ostream>
#include <vector>

#include <QString>
#include <QStringList>

#include "tests/app/Clerk.h"
#include "tests/support/Printing.h"

class ComboBox;
class CreditCheck;
class PlaceOrder;

// One item line of an order as the order item form stores it.
struct StoredLine {
    int itemNumber;
    QString description;
    int quantity;
    QString unitPrice;  // the plain number indb holds, e.g. "12.5"
};

// An order line read back from the file: field name to its text.
using LineFields = std::map<QString, QString>;

// The clerk at the checkout forms of the started program, with orders stored in the file.
class CheckoutClerk : public Clerk {
public:
    explicit CheckoutClerk(WorkFolder::Contents contents = WorkFolder::Inventory);

    using Clerk::orderItem;

    // Stores the lines of an order straight into the file, the checkout fields not set.
    void storeOrder(const QString& orderNumber, const std::vector<StoredLine>& lines);
    // The order item form showing the order, as the clerk has built it; the customer
    // form is gone, as after "Order &Item".
    OrderItem& orderItem(const QString& orderNumber);
    // "Place &Order" on the order item form: the place order form, or null when it
    // did not stay.
    PlaceOrder* placeOrder(const QString& orderNumber);

    // Clicks into the combo box's text and types after what it holds.
    void typeInto(ComboBox* box, const QString& keys);

    // Payment type, card number and expiry date typed in that order; the date field is
    // enabled by leaving the card number.
    void typePayment(PlaceOrder& form, const QString& paymentType, const QString& card,
                     const QString& date);
    // "Credit Check", then its ten ticks: the dialog completes.
    void runCreditCheck(PlaceOrder& form);
    CreditCheck* creditCheck() const;
    // Waits until the main window is active again (after a dialog closed).
    void waitForMainWindow();
};

// Every order line in the file, in the order they were stored.
std::vector<LineFields> storedLines();
// The lines of one order.
std::vector<LineFields> storedLines(const QString& orderNumber);
