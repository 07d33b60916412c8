#pragma once

#include <cctype>
#include <map>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "tests/app/StartedProgram.h"
#include "tests/support/DatabaseFile.h"
#include "tests/support/Printing.h"

class CustomerInformation;
class CustomerSearch;
class Grid;
class QAbstractButton;
class TextBox;

// The fields of a customer as the clerk types them, in any case.
struct TypedCustomer {
    QString first, last, address1, address2, city, state, zip, phone;
};

// The program started in a fresh working folder, driven as the clerk drives the customer
// forms: clicks into the real boxes, keys typed one by one, clicks on the real buttons
// and grid cells.
class CustomerClerk {
public:
    explicit CustomerClerk(WorkFolder::Contents contents = WorkFolder::Demo);

    // Clicks into the box and types after what it holds.
    void type(TextBox* box, const QString& keys);
    // Clicks into the box and types over all it holds.
    void retype(TextBox* box, const QString& keys);
    void click(QAbstractButton* button);
    // Types every field of a new customer but the number into the customer form.
    void typeCustomer(const TypedCustomer& customer);
    // Types the criteria and clicks "&Search"; the dialog, or null when it has gone.
    CustomerSearch* search(const QString& number, const QString& first, const QString& last);
    void clickRow(Grid& grid, int row);

    StartedProgram program;
    CustomerInformation& form;
};

// What the file holds, read through the program's own connection: each customer's
// nine fields, in the order of the record, by customer number.
std::map<QString, QStringList> storedCustomers();
// Stores bare customers (a number and a name) straight into the file.
void storeCustomers(const QStringList& numbers, const QString& first = QStringLiteral("TEST"),
                    const QString& last = QStringLiteral("CUSTOMER"));
// The column of a grid's rows below the caption row.
QStringList gridColumn(const Grid& grid, int col);

// A parameterised test's name from its case's name, letters and digits only.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        std::string name = info.param.name;
        std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
        return name;
    }
};
