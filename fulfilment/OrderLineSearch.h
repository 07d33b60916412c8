#pragma once

#include "common/SearchDialog.h"

class OrderForm;

// What the order search and the order status search share: they list the order lines
// whose number contains what the clerk typed into their order form, one grid row a line,
// and load the chosen order into that form.
class OrderLineSearch : public SearchDialog {
    Q_OBJECT
public:
    void Form_Unload() override;

    void setup() override;

    void pb_select_Click() override;

protected:
    // The form the dialog searches for and fills, loaded if it is not.
    virtual OrderForm& owner() = 0;
    // Runs once the chosen order is shown and the dialog is gone.
    virtual void afterSelect();

    Listing listing() override;
    // The order number criterion: any number, or one containing the typed text.
    SearchCriteria criteria() override;
    // The dialog shows only once the lines are listed.
    void listed() override;

    static design::Properties searchGridDesign();

private:
    void bringBackOwner();
};
