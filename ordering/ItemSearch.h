#pragma once

#include <cstdint>

#include <QString>

#include "data/DataControl.h"
#include "ui/Form.h"

class Button;
class Grid;
class OrderItem;
class Recordset;

// The item search dialog: lists the inventory items whose number and name contain the
// search terms typed into the order-item form, and brings the chosen item into that
// form, leaving indata on it.
class ItemSearch : public Form {
    Q_OBJECT
public:
    Grid* search_grid = nullptr;
    DataControl SearchData;
    Button* pb_select = nullptr;
    Button* pb_cancel = nullptr;

    design::FormDesign design() override;
    void Form_Unload() override;

    // The condition on indb from the order-item form's item number and item name.
    QString GetQueryString();
    // Lists the matching items, or reports that there are none and unloads.
    void MyLoad();
    // Captions, widths and alignments of the grid.
    void setup();

    void pb_select_Click();
    void pb_cancel_Click();

private:
    std::int64_t queryMatches(const QString& condition);
    void fillGrid(Recordset& items, std::int64_t count);
    void setCell(int col, const QString& text);
    void showItem(OrderItem& form, const Recordset& item);
};
