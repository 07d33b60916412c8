#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QString>

#include "data/DataControl.h"
#include "ordering/OrderHeader.h"
#include "ui/Form.h"

class Button;
class Frame;
class Label;
class PictureBox;
class Recordset;
class TextArea;
class TextBox;

// The order-item form: one order of the current customer, built one item line at
// a time. The header shows the customer and the order number; the item area holds
// the item chosen in the item search and the quantity typed. Cancel abandons the
// order and deletes its stored lines.
class OrderItem : public Form, public OrderHeader {
    Q_OBJECT
public:
    // The longest order number issued: a customer number of eight characters, "-"
    // and a sequence of up to four digits.
    static constexpr int OrderNumberLength = 13;
    static constexpr int LastSequence = 9999;

    design::FormDesign design() override;

    void Form_Load() override;
    void Form_Unload() override;

    // The customer form's road to an order: the open order when it is that customer's,
    // otherwise a new order for the customer (an open order of another is closed).
    static void openFor(const QString& customerNumber);

    // Order Item, Place Order and the default button from the item area.
    void CheckEnableOrderItem();
    void CheckEnableClear();
    // Whether all five fields of the item area have text.
    bool OkToOrder() const;

    void itemArea_Change();
    void tf_item_name_Change();
    void tf_item_number_Change();
    void tf_unit_price_Change();
    void tf_quantity_Change();
    void tf_number_in_stock_Change();

    void pb_search_Click();
    void pb_clear_Click();
    void pb_order_item_Click();
    void pb_place_order_Click();
    void pb_cancel_Click();

    DataControl SearchData;
    Button* pb_search = nullptr;
    Button* pb_clear = nullptr;
    Button* pb_order_item = nullptr;
    Button* pb_place_order = nullptr;
    Button* pb_cancel = nullptr;
    Frame* frm_item_detail = nullptr;
    Label* st_item_name = nullptr;
    TextBox* tf_item_name = nullptr;
    Label* st_item_number = nullptr;
    TextBox* tf_item_number = nullptr;
    Label* st_unit_price = nullptr;
    TextBox* tf_unit_price = nullptr;
    Label* st_quantity = nullptr;
    TextBox* tf_quantity = nullptr;
    Label* st_number_in_stock = nullptr;
    TextBox* tf_number_in_stock = nullptr;
    Label* st_description = nullptr;
    TextArea* tf_description = nullptr;
    PictureBox* item_picture = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool anyItemText() const;
    void showCustomer();
    QString nextOrderNumber();
    // Stores the item area as a new line of the order and clears it; false, with
    // a message saying why, when nothing was stored.
    bool storeItemLine();
    std::optional<std::int64_t> typedQuantity(const QString& typed);
    std::shared_ptr<Recordset> orderCustomer();
    std::shared_ptr<Recordset> lookUp(const QString& select) const;
    bool hasStoredLines() const;
    void closeOrder();
    bool deleteOrderLines();
};
