#pragma once

#include <cstdint>
#include <vector>

#include <QString>

#include "data/DataControl.h"
#include "ui/Form.h"

class Button;
class Grid;
class Recordset;

// The customer search dialog: lists the customers whose number and names contain what
// the clerk typed into the customer form, and loads the chosen one into that form.
class CustomerSearch : public Form {
    Q_OBJECT
public:
    Grid* search_grid = nullptr;
    DataControl SearchData;
    Button* pb_select = nullptr;
    Button* pb_cancel = nullptr;

    design::FormDesign design() override;
    void Form_Unload() override;
    void Form_Deactivate() override;

    // The condition on cidb from the customer form's number, first and last name.
    QString GetQueryString();
    // Lists the matching customers, or reports that there are none and unloads.
    void MyLoad();
    // Captions, widths and alignments of the grid.
    void setup();

    void pb_select_Click();
    void pb_cancel_Click();

private:
    // A field of cidb and the LIKE pattern it must meet.
    struct Criterion {
        const char* field;
        QString pattern;
    };
    // From the customer form's number, first and last name, those that are filled in.
    std::vector<Criterion> criteria();
    bool criteriaCanMatch();
    std::int64_t queryMatches(const QString& condition);
    void fillGrid(Recordset& customers, std::int64_t count);
    void setCell(int col, const QString& text);
};
