/*
 * Collects digits from the text's end backwards, skipping other characters.
 */
#include "checkout/CardDigits.h"

QString lastFourDigits(const QString& cardNumber) {
    QString digits;
    for (auto c = cardNumber.crbegin(); c != cardNumber.crend() && digits.size() < 4; ++c) {
        if (*c >= QLatin1Char('0') && *c <= QLatin1Char('9')) {
            // Prepending keeps the reading order: "12-345" gives "2345".
            digits.prepend(*c);
        }
    }
    return digits;
}
