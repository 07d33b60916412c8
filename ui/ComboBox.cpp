#include "ui/ComboBox.h"

ComboBox::ComboBox(QWidget* parent)
    : ControlWidget(parent, {Event::Change, Event::Click, Event::KeyPress, Event::GotFocus,
                             Event::LostFocus}) {
    setEditable(true);
    // The text is the clerk's: no completion fills it in, Enter adds nothing to the list.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    // editTextChanged alone: currentTextChanged would raise Change a second time.
    connect(this, &QComboBox::editTextChanged, this, [this] { widgetTextChanged(); });
    connect(this, &QComboBox::activated, this, [this] { fire(Event::Click); });
}

void ComboBox::AddItem(const QString& item) {
    const QString text = currentText();
    changeWithoutEvent([&] {
        addItem(item);
        // The first item becomes the current one; the text is kept.
        if (currentText() != text) {
            setCurrentIndex(-1);
            setEditText(text);
        }
    });
}
