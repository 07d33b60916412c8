#pragma once

#include <cstdint>

#include "data/DataControl.h"
#include "ui/Form.h"

class Button;
class Grid;
class Label;
class QFrame;
class Recordset;
class TextBox;

// What the ship order and order status forms share: the order number box with Clear,
// Search and Done, and one order shown in three display grids (customer, order with its
// status, pick list), which their search dialogs fill.
class OrderForm : public Form {
    Q_OBJECT
public:
    Label* st_order_number = nullptr;
    TextBox* tf_order_number = nullptr;
    Button* pb_clear = nullptr;
    DataControl SearchData;
    Button* pb_search = nullptr;
    Button* pb_cancel = nullptr;
    Grid* order_info_grid = nullptr;
    QFrame* Line1 = nullptr;
    Label* st_customer_information = nullptr;
    Grid* customer_info_grid = nullptr;
    Label* st_pick_list = nullptr;
    Grid* pick_list_grid = nullptr;

    void Form_Load() override;

    // Centres the form on the main window and lays out the three grids.
    void setup();

    virtual void tf_order_number_Change();
    void pb_clear_Click();
    // Runs the form's search dialog.
    virtual void pb_search_Click() = 0;
    void pb_cancel_Click();

    // Empties the three grids and gives them back their design widths.
    void clearOrder();
    // Row 1 of the customer and order grids from the current line.
    void showCustomerAndOrder(const Recordset& line);
    // One pick-list row for each of count lines from the current one on.
    void showPickList(Recordset& lines, std::int64_t count);

protected:
    // Design properties of the three grids and of the line between them.
    static design::Properties orderInfoGridDesign();
    static design::Properties customerInfoGridDesign();
    static design::Properties pickListGridDesign();
    static design::Properties lineDesign();

private:
    void layOutGrids();
};
