#include "ui/TextBox.h"

#include <QValidator>

#include "ui/Characters.h"

namespace {

// Qt's own limit counts UTF-16 units and can cut an emoji in half. This one counts
// characters and, like Qt's, keeps only as much of what was just typed or pasted
// (the characters before the caret) as fits.
class CharacterLimit : public QValidator {
public:
    CharacterLimit(QObject* parent, const TextControl& box) : QValidator(parent), box_(box) {}

    State validate(QString& text, int& caret) const override {
        const int limit = box_.MaxLength();
        const qsizetype excess = limit > 0 ? characterCount(text) - limit : 0;
        if (excess > 0) {
            const qsizetype units = unitsOfCharactersBefore(text, caret, excess);
            text.remove(caret - units, units);
            caret -= static_cast<int>(units);
        }
        return Acceptable;
    }

private:
    const TextControl& box_;
};

}  // namespace

TextBox::TextBox(QWidget* parent)
    : ControlWidget(parent, {Event::Change, Event::KeyPress, Event::GotFocus, Event::LostFocus}) {
    setValidator(new CharacterLimit(this, *this));
    connect(this, &QLineEdit::textChanged, this, [this] { widgetTextChanged(); });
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

void TextBox::setMaxLength(int length) {
    storeMaxLength(length);
    // A longer text is cut at once; that is a change like any other.
    if (MaxLength() > 0 && characterCount(text()) > MaxLength()) {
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
