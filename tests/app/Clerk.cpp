/*
 * Drives the program's forms through simulated mouse and key events and reads the grids back as
 * text. The small steps (type, click, clickRow) build the longer roads: startOrder goes from the
 * customer search to the order form, and orderItem goes through chooseItem and searchItems. The
 * order form must be loaded before items can be searched or ordered, so startOrder normally comes
 * first. A road that cannot go on throws std::logic_error, naming the step that failed.
 */
#include "tests/app/Clerk.h"

#include <stdexcept>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "customers/CustomerInformation.h"
#include "customers/CustomerSearch.h"
#include "ordering/ItemSearch.h"
#include "ordering/OrderItem.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/Grid.h"
#include "ui/MainWindow.h"
#include "ui/TextBox.h"

namespace {

// One key a character; one beyond ASCII (an emoji, whose two UTF-16 units travel
// together) arrives as the text of its key, as an input method sends it.
void typeKeys(QWidget* widget, const QString& keys) {
    for (const char32_t c : keys.toUcs4()) {
        if (c < 0x80) {
            QTest::keyClick(widget, static_cast<char>(c));
        } else {
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&c, 1),
                                Qt::NoModifier);
        }
    }
}

}  // namespace

Clerk::Clerk(WorkFolder::Contents contents) : program(contents) {}

void Clerk::type(QWidget* box, const QString& keys) {
    QTest::mouseClick(box, Qt::LeftButton);
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        // The click leaves the caret where it landed, perhaps in the middle of the text;
        // end(false) moves it behind the last character without selecting anything.
        line->end(false);
    }
    typeKeys(box, keys);
}

void Clerk::retype(QWidget* box, const QString& keys) {
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    // The old text is deleted by a key of its own, so the box ends up empty even when keys is
    // empty.
    QTest::keyClick(box, Qt::Key_Backspace);
    typeKeys(box, keys);
}

void Clerk::paste(QWidget* box, const QString& text) {
    QTest::mouseClick(box, Qt::LeftButton);
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->end(false);
    }
    QApplication::clipboard()->setText(text);
    QTest::keySequence(box, QKeySequence::Paste);
}

void Clerk::click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void Clerk::pressKey(QWidget* widget, Qt::Key key) {
    QTest::keyClick(widget, key);
}

void Clerk::press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // An open menu is asked for first, because the control beneath it can still be the focus
    // widget.
    QWidget* target = QApplication::activePopupWidget();
    if (!target) {
        target = QApplication::focusWidget();
    }
    if (!target) {
        target = QApplication::activeWindow();
    }
    if (!target) {
        throw std::logic_error("no window takes the keyboard");
    }
    QTest::keyClick(target, key, modifiers);
}

void Clerk::clickRow(Grid& grid, int row) {
    // The grid counts its caption as row 0 and the model does not, so grid row 1 is model row 0.
    // Scrolling comes first because the cell's rectangle depends on the scroll position.
    grid.scrollTo(grid.model()->index(row - 1, 1));
    const QRect cell = grid.cellRect(row, 1);
    // Without a rectangle there is no point to aim at, and the click would land on something else.
    if (cell.isEmpty()) {
        throw std::logic_error("no such grid row to click");
    }
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
}

void Clerk::clickRowWith(Grid& grid, const QString& text) {
    // Row 0 holds the captions: with Rows() at 4, rows 1 to 3 are tried. The text must match in
    // full, and the first match is taken.
    for (int row = 1; row < grid.Rows(); ++row) {
        if (grid.TextMatrix(row, 1) == text) {
            clickRow(grid, row);
            return;
        }
    }
    throw std::logic_error("no grid row holds " + text.toStdString());
}

OrderItem& Clerk::startOrder(const QString& customerNumber) {
    CustomerInformation& customer = program.customerForm();
    type(customer.tf_customer_number, customerNumber);
    click(customer.pb_search);
    CustomerSearch* search = forms.loaded<CustomerSearch>();
    if (!search) {
        throw std::logic_error("the customer to order for is not on file");
    }
    clickRowWith(*search->search_grid, customerNumber);
    click(search->pb_select);
    QAction& order = program.menu("mnu_order_item");
    // Triggering a disabled action does nothing, so the test here gives the real reason instead of
    // a missing order form later.
    if (!order.isEnabled()) {
        throw std::logic_error("\"Order Item\" is disabled for the chosen customer");
    }
    order.trigger();
    return orderForm();
}

ItemSearch* Clerk::searchItems(const QString& number, const QString& name) {
    OrderItem& form = orderForm();
    // type() adds to what a box holds, so both boxes should be empty beforehand: with 1 left in
    // the number box, typing 2 would search for 12.
    type(form.tf_item_number, number);
    type(form.tf_item_name, name);
    click(form.pb_search);
    return forms.loaded<ItemSearch>();
}

void Clerk::chooseItem(int itemNumber) {
    ItemSearch* search = searchItems(QString::number(itemNumber), {});
    if (!search) {
        throw std::logic_error("no such item to choose");
    }
    clickRowWith(*search->search_grid, QString::number(itemNumber));
    click(search->pb_select);
}

void Clerk::orderItem(int itemNumber, const QString& quantity) {
    chooseItem(itemNumber);
    // The form is looked up afresh for each step, so a step that unloaded it leads to an exception
    // and not to a dangling reference.
    type(orderForm().tf_quantity, quantity);
    click(orderForm().pb_order_item);
}

OrderItem& Clerk::orderForm() const {
    OrderItem* form = forms.loaded<OrderItem>();
    if (!form) {
        throw std::logic_error("the order-item form is not loaded");
    }
    return *form;
}

QStringList gridColumn(const Grid& grid, int col) {
    QStringList texts;
    for (int row = 1; row < grid.Rows(); ++row) {
        texts << grid.TextMatrix(row, col);
    }
    return texts;
}

QStringList gridRow(const Grid& grid, int row) {
    QStringList texts;
    // With one fixed column and Cols() at 4, the texts of columns 1, 2 and 3 are returned in that
    // order.
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
        texts << grid.TextMatrix(row, col);
    }
    return texts;
}
