#pragma once

#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "tests/app/StartedProgram.h"
#include "tests/support/Printing.h"

class Grid;
class ItemSearch;
class OrderItem;
class QAbstractButton;
class QWidget;
class TextBox;

// The program started in a fresh working folder, driven as the clerk drives the order
// forms: clicks into the real boxes, keys typed one by one, clicks on the real buttons
// and grid cells.
class OrderClerk {
public:
    explicit OrderClerk(WorkFolder::Contents contents = WorkFolder::Demo);

    // Clicks into the box and types after what it holds.
    void type(QWidget* box, const QString& keys);
    void click(QAbstractButton* button);
    void clickRow(Grid& grid, int row);

    // Chooses the stored customer in the customer search and runs the menu's
    // "Order &Item"; the order-item form, which must then be loaded.
    OrderItem& startOrder(const QString& customerNumber);
    // Types the terms into the order-item form and clicks "&Search"; the dialog, or
    // null when it has gone.
    ItemSearch* searchItems(const QString& number, const QString& name);
    // Searches for the item by its number and selects its row.
    void chooseItem(int itemNumber);
    // Chooses the item, types the quantity and clicks "Order &Item".
    void orderItem(int itemNumber, const QString& quantity);

    OrderItem& orderForm() const;

    StartedProgram program;
};

// A complete customer stored straight into the file, its names and address made up.
void storeCustomer(const QString& number, const QString& first = QStringLiteral("TEST"),
                   const QString& last = QStringLiteral("CUSTOMER"));
// Bare order lines stored straight into the file: an order number and its customer.
void storeLines(const QString& customerNumber, const QStringList& orderNumbers);

// The stored lines of one order, each with its 25 fields in the order of the record;
// a field without a value reads "(null)".
std::vector<QStringList> storedLines(const QString& orderNumber);
// Every stored line's order number, sorted.
QStringList storedOrderNumbers();

// A parameterised test's name from its case's name, letters and digits only.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        std::string name = info.param.name;
        std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
        return name;
    }
};
