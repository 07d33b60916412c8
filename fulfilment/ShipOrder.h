#pragma once

#include <cstdint>

#include "fulfilment/OrderForm.h"

class Frame;
class OptionButton;

// The ship order form: one order found through the order search, shown with its customer,
// totals and pick list, and shipped with Ship It. The status choice is the order search's
// filter.
class ShipOrder : public OrderForm {
    Q_OBJECT
public:
    Button* pb_ship_it = nullptr;
    Label* st_order_information = nullptr;
    Frame* frm_status = nullptr;
    OptionButton* rb_pending = nullptr;
    OptionButton* rb_shipped = nullptr;
    OptionButton* rb_all = nullptr;
    Button* pb_print_pick_list = nullptr;

    design::FormDesign design() override;
    void Form_Load() override;

    // Ship It from the order number box and the status cell.
    void CheckEnableShipIt();

    void tf_order_number_Change() override;
    void pb_search_Click() override;
    void pb_ship_it_Click();
    // Prints the pick list of the order in the box, whatever the grids show, as Ship It
    // ships that order.
    void pb_print_pick_list_Click();

private:
    std::int64_t findOrderLines(const QString& number);
};
