/*
 * Walks UTF-16 text forwards or backwards, stepping two units over a surrogate pair and one over
 * anything else, a lone surrogate included.
 */
#include "ui/Characters.h"

namespace {

bool isPairAt(QStringView text, qsizetype i) {
    return i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate();
}

}  // namespace

qsizetype characterCount(QStringView text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); i += isPairAt(text, i) ? 2 : 1) {
        ++count;
    }
    return count;
}

QString leftCharacters(const QString& text, qsizetype count) {
    qsizetype units = 0;
    for (; units < text.size() && count > 0; --count) {
        units += isPairAt(text, units) ? 2 : 1;
    }
    return text.left(units);
}

qsizetype unitsOfCharactersBefore(QStringView text, qsizetype position, qsizetype count) {
    qsizetype start = position;
    for (; start > 0 && count > 0; --count) {
        // With a pair at units 1 and 2 and position 3, one character back moves start to 1, giving
        // 2 units.
        start -= start >= 2 && isPairAt(text, start - 2) ? 2 : 1;
    }
    return position - start;
}
