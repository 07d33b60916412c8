#include "ui/TextBox.h"

#include <algorithm>
#include <limits>

#include <QScopedValueRollback>
#include <QValidator>

#include "ui/Characters.h"

namespace {

// What the clerk may type into a box without a MaxLength: Qt's own default.
constexpr qsizetype kTypedLimit = 32767;

// Qt's own limit counts UTF-16 units, can cut an emoji in half and cuts assigned text
// too. This one counts characters and holds back only what the clerk types or pastes:
// like Qt's, it keeps only as much of that (the characters before the caret) as fits.
class CharacterLimit : public QValidator {
public:
    CharacterLimit(QObject* parent, const TextBox& box) : QValidator(parent), box_(box) {}

    State validate(QString& text, int& caret) const override {
        const qsizetype excess = characterCount(text) - box_.charactersAllowed();
        if (excess > 0) {
            const qsizetype units = unitsOfCharactersBefore(text, caret, excess);
            text.remove(caret - units, units);
            caret -= static_cast<int>(units);
        }
        return Acceptable;
    }

private:
    const TextBox& box_;
};

qsizetype commonPrefix(QStringView a, QStringView b) {
    const qsizetype most = std::min(a.size(), b.size());
    qsizetype n = 0;
    while (n < most && a[n] == b[n]) {
        ++n;
    }
    return n;
}

qsizetype commonSuffix(QStringView a, QStringView b) {
    const qsizetype most = std::min(a.size(), b.size());
    qsizetype n = 0;
    while (n < most && a[a.size() - 1 - n] == b[b.size() - 1 - n]) {
        ++n;
    }
    return n;
}

}  // namespace

TextBox::TextBox(QWidget* parent)
    : ControlWidget(parent, {Event::Change, Event::KeyPress, Event::GotFocus, Event::LostFocus}) {
    // The limits are CharacterLimit's; Qt's would cut a long assigned text at 32,767.
    QLineEdit::setMaxLength(std::numeric_limits<int>::max());
    setValidator(new CharacterLimit(this, *this));
    connect(this, &QLineEdit::textChanged, this, [this] { widgetTextChanged(); });
}

qsizetype TextBox::charactersAllowed() const {
    if (assigning_) {
        return std::numeric_limits<qsizetype>::max();
    }
    // A text assigned longer than the limit may be shortened by the clerk, never lengthened.
    const qsizetype limit = MaxLength() > 0 ? MaxLength() : kTypedLimit;
    return std::max(limit, characterCount(lastText()));
}

void TextBox::writeWidgetText(const QString& text) {
    const QScopedValueRollback<bool> assigning(assigning_, true);
    QLineEdit::setText(text);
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

void TextBox::editedByClerk(const QString& before) {
    if (!pasteTyping_) {
        return;
    }
    const QString after = text();
    // The edit put keys in at one place and left the text after the caret as it was;
    // where the caret does not say so (a drop elsewhere), the texts themselves do.
    qsizetype tail = after.size() - cursorPosition();
    if (tail > before.size() || !QStringView(before).endsWith(QStringView(after).last(tail))) {
        tail = commonSuffix(before, after);
    }
    const qsizetype head = commonPrefix(QStringView(before).first(before.size() - tail),
                                        QStringView(after).first(after.size() - tail));
    const QStringView keys = QStringView(after).sliced(head, after.size() - tail - head);
    if (characterCount(keys) < 2) {
        return;  // one key, as typed
    }
    QString beforeCaret = before.left(head);
    QString afterCaret = before.right(tail);
    pasteTyping_(beforeCaret, afterCaret, keys);
    changeWithoutEvent([&] { QLineEdit::setText(beforeCaret + afterCaret); });
    setCursorPosition(static_cast<int>(beforeCaret.size()));
}
