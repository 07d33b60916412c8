#pragma once

#include "common/SearchDialog.h"

// The customer search dialog: lists the customers whose number and names contain what
// the clerk typed into the customer form, and loads the chosen one into that form.
class CustomerSearch : public SearchDialog {
    Q_OBJECT
public:
    design::FormDesign design() override;
    void Form_Unload() override;
    void Form_Deactivate() override;

    void setup() override;

    void pb_select_Click() override;

protected:
    Listing listing() override;
    // The customer form's number, first and last name, those that are filled in.
    SearchCriteria criteria() override;
    // The customer form is in update mode once customers are listed.
    void listed() override;
};
