#include "ui/ComboBox.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "ui/KeyAscii.h"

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
    const int typed = keyAsciiOf(*event);
    if (typed == 0) {
        QComboBox::keyPressEvent(event);
        return;
    }
    const int keyAscii = fireKeyPress(typed);
    if (keyAscii == 0) {
        event->accept();
    } else if (keyAscii == typed) {
        QComboBox::keyPressEvent(event);
    } else {
        QComboBox::keyPressEvent(withKeyAscii(*event, keyAscii).get());
    }
}

void ComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    if (isFocusMoveInsideProgram(*event)) {
        fire(Event::GotFocus);
    }
}

void ComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    if (isFocusMoveInsideProgram(*event)) {
        fire(Event::LostFocus);
    }
}
