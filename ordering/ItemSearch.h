#pragma once

#include "common/SearchDialog.h"

class OrderItem;
class Recordset;

// The item search dialog: lists the inventory items whose number and name contain the
// search terms typed into the order-item form, and brings the chosen item into that
// form, leaving indata on it.
class ItemSearch : public SearchDialog {
    Q_OBJECT
public:
    design::FormDesign design() override;
    void Form_Unload() override;

    void setup() override;

    void pb_select_Click() override;

protected:
    Listing listing() override;
    // The order-item form's item number and item name, those that are filled in.
    SearchCriteria criteria() override;

private:
    void showItem(OrderItem& form, const Recordset& item);
};
