#pragma once

#include <QString>
#include <QStringList>

#include "tests/app/StartedProgram.h"

class Grid;
class ItemSearch;
class OrderItem;
class QAbstractButton;
class QWidget;

// The clerk at the started program: clicks into the real boxes, keys typed one by one as
// a keyboard or an input method sends them, clicks on the real buttons and grid cells.
// Each subsystem's clerk adds the roads through its own forms.
class Clerk {
public:
    explicit Clerk(WorkFolder::Contents contents);
    // A subsystem's clerk may be held as a Clerk.
    virtual ~Clerk() = default;
    Clerk(const Clerk&) = delete;
    Clerk& operator=(const Clerk&) = delete;

    // Clicks into the box and types after what it holds.
    void type(QWidget* box, const QString& keys);
    // Clicks into the box and types over all it holds.
    void retype(QWidget* box, const QString& keys);
    // Clicks into the box and pastes the text through the clipboard after what it holds.
    void paste(QWidget* box, const QString& text);
    void click(QAbstractButton* button);
    void pressKey(QWidget* widget, Qt::Key key);
    // Presses a key where the keyboard sends it: into the open menu, else to the control
    // with the focus, else to the active window.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Clicks a data row of the grid (counted from 1).
    void clickRow(Grid& grid, int row);
    // Clicks the grid row whose column 1 holds the text.
    void clickRowWith(Grid& grid, const QString& text);

    // The road to an order: the stored customer chosen in the customer search and the
    // menu's "Order &Item"; the order-item form, which must then be loaded.
    OrderItem& startOrder(const QString& customerNumber);
    // Types the terms into the order-item form and clicks "&Search"; the dialog, or null
    // when it has gone.
    ItemSearch* searchItems(const QString& number, const QString& name);
    // Searches for the item by its number and selects its row.
    void chooseItem(int itemNumber);
    // Chooses the item, types the quantity and clicks "Order &Item".
    void orderItem(int itemNumber, const QString& quantity);
    // The order-item form, which must be loaded.
    OrderItem& orderForm() const;

    StartedProgram program;
};

// The texts of a grid's column below the caption row.
QStringList gridColumn(const Grid& grid, int col);
// What the clerk reads in a row of the grid: every column but the fixed ones.
QStringList gridRow(const Grid& grid, int row);
