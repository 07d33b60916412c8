#pragma once

#include <QString>
#include <QStringView>

// Text counted and cut by characters as the clerk sees them, not by UTF-16 units:
// a character outside the Basic Multilingual Plane (most emoji, some CJK) takes two
// units but is one character, and is never cut in half.

qsizetype characterCount(QStringView text);
// A digit as the number boxes take it: 0 to 9, no other script's digits.
inline bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
// The first count characters of text (all of it when it has fewer).
QString leftCharacters(const QString& text, qsizetype count);
// The units the last count characters before position take, never more than position.
qsizetype unitsOfCharactersBefore(QStringView text, qsizetype position, qsizetype count);
