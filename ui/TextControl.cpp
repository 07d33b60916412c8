#include "ui/TextControl.h"

#include <QScopedValueRollback>

TextControl::TextControl(std::initializer_list<Event> raised) : Control(raised) {}

void TextControl::setDesignCaption(const QString& caption) {
    // The design's text is where the control starts, not a change.
    changeWithoutEvent([&] { writeWidgetText(caption); });
}

void TextControl::assign(const QString& text) {
    // Whole, whatever MaxLength says: a stored value cut short would be another value.
    if (text == widgetText()) {
        return;
    }
    changeWithoutEvent([&] { writeWidgetText(text); });
    assigned();
    // Not guarded: an error of the handler reaches the code that assigned.
    fireDirect(Event::Change);
}

void TextControl::widgetTextChanged() {
    // Assignments raise Change themselves, in the assigning caller's frame; Qt
    // also signals changes that leave the text as it was.
    if (changing_ || widgetText() == last_) {
        return;
    }
    const QString before = last_;
    editedByClerk(before);
    last_ = widgetText();
    if (last_ != before) {
        fire(Event::Change);
    }
}

void TextControl::changeWithoutEvent(const std::function<void()>& change) {
    {
        const QScopedValueRollback<bool> changing(changing_, true);
        change();
    }
    last_ = widgetText();
}
