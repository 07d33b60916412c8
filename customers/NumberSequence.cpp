/*
 * Reads the sequence at the end of a stored number and writes one back as text.
 */
#include "customers/NumberSequence.h"

#include <algorithm>
#include <limits>

#include "ui/Characters.h"

std::int64_t sequenceOf(const QString& number, const QString& prefix) {
    if (!number.startsWith(prefix, Qt::CaseInsensitive) || number.size() == prefix.size()) {
        return 0;
    }
    const QStringView digits = QStringView(number).mid(prefix.size());
    if (!std::all_of(digits.begin(), digits.end(), isDigit)) {
        return 0;
    }
    // Digits beyond 64 bits leave fits false and yield the largest value, not 0.
    bool fits = false;
    const std::int64_t sequence = digits.toLongLong(&fits);
    return fits ? sequence : std::numeric_limits<std::int64_t>::max();
}

QString sequenceText(std::int64_t sequence) {
    // 7 becomes "07"; 123 stays "123".
    return QString::number(sequence).rightJustified(2, QLatin1Char('0'));
}
