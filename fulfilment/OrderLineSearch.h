#pragma once

#include <cstdint>

#include <QString>

#include "data/DataControl.h"
#include "ui/Form.h"

class Button;
class Grid;
class OrderForm;
class Recordset;

// What the order search and the order status search share: they list the order lines
// whose number contains what the clerk typed into their order form, one grid row a line,
// and load the chosen order into that form.
class OrderLineSearch : public Form {
    Q_OBJECT
public:
    Grid* search_grid = nullptr;
    DataControl SearchData;
    Button* pb_select = nullptr;
    Button* pb_cancel = nullptr;

    void Form_Unload() override;

    // Captions, widths and alignments of the grid.
    virtual void setup();
    // The condition on ordb from the order form's number box.
    virtual QString GetQueryString() = 0;
    // Lists the matching lines and shows the dialog, or reports that there are none and
    // unloads.
    void MyLoad();

    void pb_select_Click();
    void pb_cancel_Click();

protected:
    // The form the dialog searches for and fills, loaded if it is not.
    virtual OrderForm& owner() = 0;
    // Runs once the chosen order is shown and the dialog is gone.
    virtual void afterSelect();

    // The order number part of the condition: any number, or one containing the typed text.
    QString orderNumberCondition();

    static design::Properties searchGridDesign();

private:
    std::int64_t queryMatches(const QString& condition);
    void fillGrid(Recordset& lines, std::int64_t count);
    void bringBackOwner();
};
