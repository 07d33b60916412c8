#pragma once

#include "fulfilment/OrderLineSearch.h"

// The search of the order status form: every line whose number contains the typed text,
// whatever its status, confirmed or not.
class StatusSearch : public OrderLineSearch {
    Q_OBJECT
public:
    design::FormDesign design() override;

protected:
    OrderForm& owner() override;
};
