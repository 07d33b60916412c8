#include "ui/TextBox.h"

#include <QKeyEvent>
#include <QValidator>

#include "ui/Characters.h"

namespace {

// Qt's own limit counts UTF-16 units and can cut an emoji in half. This one counts
// characters and, like Qt's, keeps only as much of what was just typed or pasted
// (the characters before the caret) as fits.
class CharacterLimit : public QValidator {
public:
    CharacterLimit(QObject* parent, const int& limit) : QValidator(parent), limit_(limit) {}

    State validate(QString& text, int& caret) const override {
        const qsizetype excess = limit_ > 0 ? characterCount(text) - limit_ : 0;
        if (excess > 0) {
            const qsizetype units = unitsOfCharactersBefore(text, caret, excess);
            text.remove(caret - units, units);
            caret -= static_cast<int>(units);
        }
        return Acceptable;
    }

private:
    const int& limit_;
};

}  // namespace

TextBox::TextBox(QWidget* parent)
    : QLineEdit(parent),
      Control({Event::Change, Event::KeyPress, Event::GotFocus, Event::LostFocus}) {
    setValidator(new CharacterLimit(this, limit_));
    connect(this, &QLineEdit::textChanged, this, [this] { textChangedInBox(); });
}

void TextBox::setText(const QString& text) {
    const QString cut = limit_ > 0 ? leftCharacters(text, limit_) : text;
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
    return limit_;
}

void TextBox::setMaxLength(int length) {
    limit_ = length > 0 ? length : 0;
    // A longer text is cut at once; that is a change like any other.
    if (limit_ > 0 && characterCount(text()) > limit_) {
        setText(text());
    }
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
