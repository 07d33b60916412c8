#pragma once

#include "fulfilment/OrderForm.h"

// The order status form: any order found through the order status search, shown with its
// customer, status, totals and pick list. It only shows; it writes nothing.
class ShipStatus : public OrderForm {
    Q_OBJECT
public:
    design::FormDesign design() override;

    void pb_search_Click() override;
};
