#include "ui/TextBox.h"

#include <QKeyEvent>

namespace {

constexpr int kQtNoLimit = 32767;

}  // namespace

TextBox::TextBox(QWidget* parent)
    : QLineEdit(parent),
      Control({Event::Change, Event::KeyPress, Event::GotFocus, Event::LostFocus}) {
    connect(this, &QLineEdit::textChanged, this, [this] { textChangedInBox(); });
}

void TextBox::setText(const QString& text) {
    const int limit = MaxLength();
    const QString cut = limit > 0 ? text.left(limit) : text;
    if (cut == this->text()) {
        return;
    }
    assigning_ = true;
    QLineEdit::setText(cut);
    assigning_ = false;
    setCursorPosition(0);
    last_ = this->text();
    fireDirect(Event::Change);
}

void TextBox::textChangedInBox() {
    // Assignments raise Change themselves, in the assigning caller's frame.
    if (assigning_ || text() == last_) {
        return;
    }
    last_ = text();
    fire(Event::Change);
}

int TextBox::SelStart() const {
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TextBox::setSelStart(int start) {
    setCursorPosition(start);
}

int TextBox::SelLength() const {
    return static_cast<int>(selectedText().size());
}

void TextBox::setSelLength(int length) {
    setSelection(SelStart(), length);
}

int TextBox::MaxLength() const {
    return maxLength() == kQtNoLimit ? 0 : maxLength();
}

void TextBox::setMaxLength(int length) {
    // Qt cuts the text at once; that is a change like any other.
    QLineEdit::setMaxLength(length > 0 ? length : kQtNoLimit);
}

bool TextBox::applyDesign(const design::Property& property) {
    if (const auto* limit = std::get_if<design::MaxLength>(&property)) {
        setMaxLength(limit->length);
        return true;
    }
    if (const auto* align = std::get_if<design::Align>(&property)) {
        setAlignment(*align == design::Align::Right    ? Qt::AlignRight
                     : *align == design::Align::Centre ? Qt::AlignHCenter
                                                       : Qt::AlignLeft);
        return true;
    }
    if (const auto* flag = std::get_if<design::Flag>(&property);
        flag && *flag == design::Flag::NoBorder) {
        setFrame(false);
        return true;
    }
    return false;
}

void TextBox::setDesignCaption(const QString& caption) {
    assigning_ = true;
    QLineEdit::setText(caption);
    assigning_ = false;
    last_ = text();
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    keyPressThenDeliver(event, [this](QKeyEvent* key) { QLineEdit::keyPressEvent(key); });
}

void TextBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    focusMoved(*event, Event::GotFocus);
}

void TextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    focusMoved(*event, Event::LostFocus);
}
