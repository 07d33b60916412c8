#pragma once

#include <cstdint>

#include <QString>

#include "data/DataControl.h"
#include "ordering/OrderHeader.h"
#include "ui/Form.h"

class Button;
struct DigitGroups;
class ComboBox;
class Grid;
class Label;
class QFrame;
class Recordset;
class TextBox;

// The checkout of the order that the order item form holds: its lines, product total,
// tax, shipping and handling and total cost (stored in every line), the payment typed in
// a fixed sequence of steps, the credit check and the confirmation that marks the order
// pending. The full card number lives only in tf_card_number, written over when the form
// goes: the lines and the receipt get its last four digits.
class PlaceOrder : public Form, public OrderHeader {
    Q_OBJECT
public:
    design::FormDesign design() override;

    void Form_Load() override;
    void Form_Unload() override;

    // Lists the order's lines, works out the totals and stores them in every line.
    void MyLoad();
    // The condition that selects the lines of the order.
    QString GetQueryString();
    // Captions, widths and alignments of the grid; the payment types.
    void setup();

    // True when the expiration date is complete, valid and not expired; may tell the
    // clerk what is wrong with it.
    bool VerifyExpirationDate();
    // "Credit Check" once the payment is complete, "\"Thank You\"" once it is confirmed.
    void CheckEnableCreditCheck();

    void cb_payment_type_Change();
    void cb_payment_type_Click();
    void cb_payment_type_KeyPress(int& keyAscii);
    void cb_payment_type_LostFocus();
    void tf_card_number_Change();
    void tf_card_number_KeyPress(int& keyAscii);
    void tf_card_number_LostFocus();
    void tf_expiration_date_Change();
    void tf_expiration_date_GotFocus();

    void pb_credit_check_Click();
    void pb_thank_you_Click();
    void pb_cancel_Click();
    // The receipt of the confirmed order, before "Thank You" closes the form.
    void pb_print_receipt_Click();

    DataControl SearchData;
    Label* st_payment_type = nullptr;
    ComboBox* cb_payment_type = nullptr;
    Label* st_card_number = nullptr;
    TextBox* tf_card_number = nullptr;
    Label* st_expiration_date = nullptr;
    TextBox* tf_expiration_date = nullptr;
    Label* st_confirmation = nullptr;
    TextBox* tf_confirmation = nullptr;
    Label* st_product_total = nullptr;
    TextBox* tf_product_total = nullptr;
    Label* st_tax = nullptr;
    TextBox* tf_tax = nullptr;
    Label* st_shipping_and_handling = nullptr;
    TextBox* tf_shipping_and_handling = nullptr;
    Label* st_total_cost = nullptr;
    TextBox* tf_total_cost = nullptr;
    QFrame* Line = nullptr;
    Grid* search_grid = nullptr;
    Button* pb_credit_check = nullptr;
    Button* pb_thank_you = nullptr;
    Button* pb_cancel = nullptr;
    Button* pb_print_receipt = nullptr;

private:
    // What the file holds of the order against what the form lists and totalled.
    enum class LinesState { AsTotalled, Changed, Gone };
    // How the expiration date stands, as VerifyExpirationDate tells the clerk.
    enum class Expiry { Incomplete, InvalidMonth, ExpiredYear, ExpiredMonth, Valid };

    QString fillGrid(Recordset& lines, std::int64_t count);
    void showTotals(const QString& productTotal);
    void storeTotals(const QString& criterion);
    bool storePayment(const QString& criterion);
    Recordset& queryOrderLines(const QString& criterion);
    LinesState storedLinesState();
    LinesState linesStateOf(Recordset& lines, const QString& criterion) const;
    bool refusedAsNotTotalled(LinesState lines, const QString& notDone);
    bool refusedPayment(const QString& notDone);
    QString paymentFault() const;
    QString listedPaymentType() const;
    Expiry expiry() const;
    void lockPayment(bool locked);
    void wipeCardNumber();
    void endCheckout();
    void warn(const QString& message);
    void leaveWithout(const QString& message, const QString& title);
    QString totalsNotStored() const;
    void recognisePaymentType();
    bool isAmex() const;
    const DigitGroups& cardDigits() const;
    void enableExpirationDateWhenComplete();
};
