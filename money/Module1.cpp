/*
 * Turns money texts into whole ten-thousandths, adds or multiplies them and writes them back with
 * two decimals, without floating point. AddMoney and MultiplyMoney show the path:
 * Currency::fromText reads an amount, Factor::leadingNumber a multiplier, and Currency::text
 * formats the result. Parsed and computed amounts pass checkedUnits before they are stored.
 * Reading an amount is strict and throws MoneyError, while reading a factor takes what it can and
 * falls back to 0.
 */
#include "money/Module1.h"

#include <limits>

#include <QStringList>

namespace Module1 {
namespace {

// Wide enough for every intermediate: at most twenty times the largest amount.
using Wide = __int128;

constexpr std::int64_t kMaxUnits = std::numeric_limits<std::int64_t>::max();
constexpr int kDecimals = 4;
constexpr std::int64_t kUnitsPerCent = 100;

// Reads a text left to right, one character at a time.
struct Reader {
    QStringView text;
    qsizetype pos = 0;

    bool atEnd() const { return pos >= text.size(); }
    bool take(char c) {
        if (atEnd() || text[pos] != QLatin1Char(c)) {
            return false;
        }
        ++pos;
        return true;
    }
    bool atDigit() const { return !atEnd() && text[pos] >= u'0' && text[pos] <= u'9'; }
    void skipSpaces() {
        while (!atEnd() && text[pos].isSpace()) {
            ++pos;
        }
    }
};

int digitValue(QChar c) {
    return c.unicode() - u'0';
}

MoneyError noCurrencyValue(const QString& text) {
    return MoneyError(QStringLiteral("\"%1\" is not an amount of money").arg(text));
}

[[noreturn]] void throwOutOfRange() {
    throw MoneyError(QStringLiteral("The amount is beyond the range of a currency value"));
}

// The range is the same on both sides of zero: the lowest 64-bit value is refused, so a stored
// amount can be negated without overflow, as Currency::text does.
std::int64_t checkedUnits(Wide units) {
    if (units > kMaxUnits || units < -kMaxUnits) {
        throwOutOfRange();
    }
    return static_cast<std::int64_t>(units);
}

// Whole digits with optional "," separators; the groups must be those the
// picture writes, so that "1,5" is refused rather than read as fifteen.
bool readGroupedDigits(Reader& in, QString& digits) {
    QString raw;
    while (in.atDigit() || (!in.atEnd() && in.text[in.pos] == u',')) {
        raw += in.text[in.pos++];
    }
    const QStringList groups = raw.split(u',');
    // "1,234" passes; ",234" fails on its empty first group and "1234,567" on its four digits.
    // Without a comma any length is accepted, even none, which fromText judges once it has read
    // the fraction.
    if (groups.size() > 1) {
        if (groups.front().isEmpty() || groups.front().size() > 3) {
            return false;
        }
        for (qsizetype i = 1; i < groups.size(); ++i) {
            if (groups[i].size() != 3) {
                return false;
            }
        }
    }
    digits = groups.join(QString());
    return true;
}

QString readDigits(Reader& in) {
    QString digits;
    while (in.atDigit()) {
        digits += in.text[in.pos++];
    }
    return digits;
}

// For "12" and "34567" the four decimals give 123456, and the fifth digit, 7, raises it to 123457.
// Later digits cannot matter, since a fifth digit of 5 is already half or more. This works on the
// size alone; fromText adds the sign, so halves go away from zero.
Wide unitsOf(const QString& whole, const QString& fraction) {
    Wide units = 0;
    for (QChar c : whole) {
        units = units * 10 + digitValue(c);
        // Tested at each digit, so that a very long text cannot overflow the wide type.
        if (units > kMaxUnits) {
            throwOutOfRange();
        }
    }
    for (int i = 0; i < kDecimals; ++i) {
        units = units * 10 + (i < fraction.size() ? digitValue(fraction[i]) : 0);
    }
    if (fraction.size() > kDecimals && digitValue(fraction[kDecimals]) >= 5) {
        ++units;
    }
    return units;
}

QString withThousandsSeparators(QString digits) {
    // Works from the right so that an insertion does not shift the places still to come: 1234567
    // becomes 1234,567, then 1,234,567.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) {
        digits.insert(i, u',');
    }
    return digits;
}

}  // namespace

MoneyError::MoneyError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString MoneyError::message() const {
    return QString::fromStdString(what());
}

Factor Factor::leadingNumber(const QString& text) {
    Reader in{text};
    Factor factor;
    in.skipSpaces();
    factor.negative_ = in.take('-');
    if (!factor.negative_) {
        in.take('+');
    }
    for (in.skipSpaces(); in.atDigit(); in.skipSpaces()) {
        factor.wholeDigits_ += in.text[in.pos++];
    }
    if (in.take('.')) {
        for (in.skipSpaces(); in.atDigit(); in.skipSpaces()) {
            factor.fractionDigits_ += in.text[in.pos++];
        }
    }
    while (factor.wholeDigits_.startsWith(u'0')) {
        factor.wholeDigits_.remove(0, 1);
    }
    while (factor.fractionDigits_.endsWith(u'0')) {
        factor.fractionDigits_.chop(1);
    }
    // Without this, "-0.0" would differ from a default Factor in a comparison and be written as
    // "-0".
    if (factor.wholeDigits_.isEmpty() && factor.fractionDigits_.isEmpty()) {
        factor.negative_ = false;
    }
    return factor;
}

QString Factor::text() const {
    QString number = wholeDigits_.isEmpty() ? QStringLiteral("0") : wholeDigits_;
    if (!fractionDigits_.isEmpty()) {
        number += u'.' + fractionDigits_;
    }
    return negative_ ? u'-' + number : number;
}

Currency Currency::fromTenThousandths(std::int64_t units) {
    return Currency(checkedUnits(units));
}

Currency Currency::fromText(const QString& text) {
    Reader in{text};
    in.skipSpaces();
    bool negative = in.take('-');
    in.skipSpaces();
    if (in.take('$')) {
        in.skipSpaces();
        // The sign may stand before or after the "$" but not in both places: a second "-" stays
        // unread and is then refused.
        if (!negative) {
            negative = in.take('-');
            in.skipSpaces();
        }
    }
    QString whole;
    if (!readGroupedDigits(in, whole)) {
        throw noCurrencyValue(text);
    }
    const QString fraction = in.take('.') ? readDigits(in) : QString();
    in.skipSpaces();
    if ((whole.isEmpty() && fraction.isEmpty()) || !in.atEnd()) {
        throw noCurrencyValue(text);
    }
    const Wide units = unitsOf(whole, fraction);
    return Currency(checkedUnits(negative ? -units : units));
}

QString Currency::text() const {
    const std::uint64_t magnitude = units_ < 0 ? -units_ : units_;
    // Half a cent is added before dividing: 12345678 units give 123457 cents, shown as "$
    // 1,234.57".
    const std::uint64_t cents = (magnitude + kUnitsPerCent / 2) / kUnitsPerCent;
    const QString amount = QStringLiteral("$ ") +
                           withThousandsSeparators(QString::number(cents / 100)) + u'.' +
                           QString::number(cents % 100).rightJustified(2, u'0');
    // An amount that rounds to no cents, such as -49 units, is shown without a sign.
    return units_ < 0 && cents != 0 ? u'-' + amount : amount;
}

Currency Currency::operator+(Currency other) const {
    return Currency(checkedUnits(Wide(units_) + other.units_));
}

Currency Currency::operator*(const Factor& factor) const {
    return product(factor, 1);
}

Currency Currency::timesToTheCent(const Factor& factor) const {
    return product(factor, kUnitsPerCent);
}

// Multiplies the sizes and adds the sign last, so halves round away from zero. With steps of 100,
// 10050 units times 1 give (20100 + 0 + 100) / 200 = 101 steps: $ 1.005 becomes $ 1.01.
Currency Currency::product(const Factor& factor, std::int64_t unitsPerStep) const {
    const Wide magnitude = units_ < 0 ? -Wide(units_) : Wide(units_);
    Wide whole = 0;
    for (QChar c : factor.wholeDigits_) {
        whole = whole * 10 + magnitude * digitValue(c);
        if (whole > kMaxUnits) {
            throwOutOfRange();  // the fraction can only add to it
        }
    }
    // floor(2 * magnitude * 0.fraction), taken digit by digit from the last one:
    // the floor of nested quotients by ten is the floor of the whole quotient,
    // so the result is exact however long the fraction is.
    Wide twiceFractionPart = 0;
    // For 100 units times 0.45, the digit 5 gives 1000 / 10 = 100, then 4 gives (100 + 800) / 10 =
    // 90, twice the exact 45.
    for (auto c = factor.fractionDigits_.crbegin(); c != factor.fractionDigits_.crend(); ++c) {
        twiceFractionPart = (twiceFractionPart + 2 * magnitude * digitValue(*c)) / 10;
    }
    // floor(x / step + 1/2) for x = whole + fraction part; the floor of the fraction part's
    // double loses nothing, as everything else in the sum is a whole number.
    const Wide steps = (2 * whole + twiceFractionPart + unitsPerStep) / (2 * Wide(unitsPerStep));
    const Wide product = steps * unitsPerStep;
    const bool negative = (units_ < 0) != factor.negative_;
    return Currency(checkedUnits(negative ? -product : product));
}

// Only the sum is rounded to the cent: "0.005" twice makes 100 units, "$ 0.01", where rounding
// each first would give "$ 0.02".
QString AddMoney(const QString& first, const QString& second) {
    return (Currency::fromText(first) + Currency::fromText(second)).text();
}

// A factor text without a number gives "$ 0.00", but a money text that cannot be read throws.
QString MultiplyMoney(const QString& money, const QString& factor) {
    return Currency::fromText(money).timesToTheCent(Factor::leadingNumber(factor)).text();
}

}  // namespace Module1
