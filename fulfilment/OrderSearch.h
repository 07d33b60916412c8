#pragma once

#include "fulfilment/OrderLineSearch.h"

class Label;

// The order search of the ship order form: the lines whose number contains the typed text
// and whose status is the one chosen on that form, shown in st_status.
class OrderSearch : public OrderLineSearch {
    Q_OBJECT
public:
    Label* st_status = nullptr;

    design::FormDesign design() override;

    // Also takes the status filter word from the ship order form's choice.
    void setup() override;

protected:
    OrderForm& owner() override;
    // Also the status: one containing the filter word.
    SearchCriteria criteria() override;
    void afterSelect() override;
};
