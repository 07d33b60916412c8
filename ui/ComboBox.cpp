#include "ui/ComboBox.h"

#include <QKeyEvent>
#include <QLineEdit>

ComboBox::ComboBox(QWidget* parent)
    : QComboBox(parent),
      Control({Event::Change, Event::Click, Event::KeyPress, Event::GotFocus, Event::LostFocus}) {
    setEditable(true);
    // The text is the clerk's: no completion fills it in, Enter adds nothing to the list.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    // editTextChanged alone: currentTextChanged would raise Change a second time.
    connect(this, &QComboBox::editTextChanged, this, [this] { textEditedInBox(); });
    connect(this, &QComboBox::activated, this, [this] { fire(Event::Click); });
}

void ComboBox::setText(const QString& text) {
    if (text == currentText()) {
        return;
    }
    assigning_ = true;
    setEditText(text);
    assigning_ = false;
    last_ = currentText();
    fireDirect(Event::Change);
}

void ComboBox::AddItem(const QString& item) {
    const QString text = currentText();
    assigning_ = true;
    addItem(item);
    if (currentText() != text) {
        setCurrentIndex(-1);
        setEditText(text);
    }
    assigning_ = false;
}

void ComboBox::textEditedInBox() {
    if (assigning_ || currentText() == last_) {
        return;
    }
    last_ = currentText();
    fire(Event::Change);
}

void ComboBox::setDesignCaption(const QString& caption) {
    assigning_ = true;
    setEditText(caption);
    assigning_ = false;
    last_ = currentText();
}

void ComboBox::keyPressEvent(QKeyEvent* event) {
    keyPressThenDeliver(event, [this](QKeyEvent* key) { QComboBox::keyPressEvent(key); });
}

void ComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    focusMoved(*event, Event::GotFocus);
}

void ComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    focusMoved(*event, Event::LostFocus);
}
