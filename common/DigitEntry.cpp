/*
 * Corrects the text of digit boxes, whether typed, assigned or pasted. One function picks a
 * correction from the text's length and last character, and settle applies corrections until none
 * fits. Typing and pasting both go through these two, so a paste ends up under the same rules as
 * single keys.
 */
#include "common/DigitEntry.h"

#include <algorithm>
#include <stdexcept>

#include "ui/Characters.h"
#include "ui/Services.h"
#include "ui/TextBox.h"

namespace {

enum class Fix { None, Refuse, Separate, Pad };

// The first rule that fits a text of this length ending in this character.
Fix fixFor(const DigitGroups& groups, qsizetype length, QChar last) {
    if (length == 0) {
        return Fix::None;
    }
    // A null separator means that only digits pass.
    const bool separator = !groups.separator.isNull() && last == groups.separator;
    if (!isDigit(last) && !separator) {
        return Fix::Refuse;
    }
    // With '/' and a separateAt of 3, "123" has length 3 and ends in a digit, so it becomes
    // "12/3". If the clerk typed the '/' as third character, nothing is inserted.
    const auto& at = groups.separateAt;
    if (!groups.separator.isNull() && !separator &&
        std::find(at.begin(), at.end(), length) != at.end()) {
        return Fix::Separate;
    }
    // With 3 as first entry of separateAt, "1/" has length 2 and becomes "01/".
    if (groups.padsFirstGroup && separator && !at.empty() && length == at.front() - 1) {
        return Fix::Pad;
    }
    // A refuseAt of 0 turns this rule off, as empty text has already returned above.
    return length == groups.refuseAt ? Fix::Refuse : Fix::None;
}

Fix fixFor(const DigitGroups& groups, const QString& text) {
    return text.isEmpty() ? Fix::None : fixFor(groups, text.size(), text.back());
}

// Applies rule after rule until none fits; true when a character was taken out.
bool settle(const DigitGroups& groups, QString& text) {
    bool refused = false;
    // Each fix changes the length or the last character, so the rule is chosen anew: "12/3" has
    // length 4 and no longer meets the separateAt of 3.
    for (Fix fix = fixFor(groups, text); fix != Fix::None; fix = fixFor(groups, text)) {
        switch (fix) {
            case Fix::Refuse:
                text.chop(1);
                refused = true;
                break;
            case Fix::Separate:
                text.insert(text.size() - 1, groups.separator);
                break;
            case Fix::Pad:
                text.prepend(QLatin1Char('0'));
                break;
            case Fix::None:
                break;
        }
    }
    return refused;
}

// One key: a character, both units of a surrogate pair.
qsizetype keyLength(QStringView keys, qsizetype at) {
    return keys[at].isHighSurrogate() && at + 1 < keys.size() && keys[at + 1].isLowSurrogate() ? 2
                                                                                               : 1;
}

}  // namespace

void filterTyping(TextBox& box, const DigitGroups& groups) {
    const QString typed = box.Text();
    QString text = typed;
    const bool refused = settle(groups, text);
    // Settled text stops here, which also ends a Change raised by the assignment below.
    if (text == typed) {
        return;
    }
    box.setText(text);
    box.setSelStart(static_cast<int>(box.Text().size()));
    if (refused) {
        services().Beep();
    }
}

bool typeKeys(const DigitGroups& groups, QString& beforeCaret, QString& afterCaret,
              QStringView keys) {
    bool refused = false;
    for (qsizetype i = 0; i < keys.size();) {
        const QStringView key = keys.mid(i, keyLength(keys, i));
        i += key.size();
        // With '-' and a separateAt of 4, a pasted "12-34" loses its '-' and becomes "123-4": the
        // digit count decides where the separator goes.
        if (!groups.padsFirstGroup && key.size() == 1 && !groups.separator.isNull() &&
            key[0] == groups.separator) {
            continue;
        }
        beforeCaret += key;
        // The rules look at the end of the whole text, so for a key put in mid-text the last
        // character after the caret is judged, not the key.
        const QChar last = afterCaret.isEmpty() ? beforeCaret.back() : afterCaret.back();
        if (fixFor(groups, beforeCaret.size() + afterCaret.size(), last) == Fix::None) {
            continue;
        }
        // Every correction leaves the caret at the end, as filterTyping does.
        beforeCaret += afterCaret;
        afterCaret.clear();
        // settle stands before the || so that it still runs once an earlier key was refused.
        refused = settle(groups, beforeCaret) || refused;
    }
    return refused;
}

// The groups are asked for at each paste, not once at design time, so a box whose grouping changes
// is filtered by the current one.
design::Setup pastesTyped(std::function<const DigitGroups&()> groups) {
    return {[groups](QObject& control) {
        auto* box = qobject_cast<TextBox*>(&control);
        if (!box) {
            throw std::logic_error("pastes are typed into text boxes only");
        }
        box->setPasteTyping([groups](QString& beforeCaret, QString& afterCaret, QStringView keys) {
            if (typeKeys(groups(), beforeCaret, afterCaret, keys)) {
                services().Beep();
            }
        });
    }};
}

design::Setup pastesTyped(const DigitGroups& groups) {
    // Only a reference is kept, so the groups must outlive the box. The spelled-out return type
    // stops the lambda from returning a copy, which would leave the caller's reference dangling.
    return pastesTyped([&groups]() -> const DigitGroups& { return groups; });
}
