#include "ui/TextArea.h"

#include <QFocusEvent>

TextArea::TextArea(QWidget* parent)
    : QPlainTextEdit(parent), TextControl({Event::Change, Event::GotFocus, Event::LostFocus}) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { widgetTextChanged(); });
}

bool TextArea::applyDesign(const design::Property& property) {
    const auto* flag = std::get_if<design::Flag>(&property);
    if (flag && *flag == design::Flag::MultiLine) {
        return true;
    }
    if (flag && *flag == design::Flag::VerticalScroll) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return true;
    }
    return false;
}

void TextArea::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    focusMoved(*event, Event::GotFocus);
}

void TextArea::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    focusMoved(*event, Event::LostFocus);
}
