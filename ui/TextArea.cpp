#include "ui/TextArea.h"

#include <QFocusEvent>

TextArea::TextArea(QWidget* parent)
    : QPlainTextEdit(parent), Control({Event::Change, Event::GotFocus, Event::LostFocus}) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { textChangedInBox(); });
}

void TextArea::setText(const QString& text) {
    if (text == Text()) {
        return;
    }
    assigning_ = true;
    setPlainText(text);
    assigning_ = false;
    last_ = Text();
    fireDirect(Event::Change);
}

void TextArea::textChangedInBox() {
    if (assigning_ || Text() == last_) {
        return;
    }
    last_ = Text();
    fire(Event::Change);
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

void TextArea::setDesignCaption(const QString& caption) {
    assigning_ = true;
    setPlainText(caption);
    assigning_ = false;
    last_ = Text();
}

void TextArea::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    focusMoved(*event, Event::GotFocus);
}

void TextArea::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    focusMoved(*event, Event::LostFocus);
}
