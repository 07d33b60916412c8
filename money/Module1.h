#pragma once

#include <compare>
#include <cstdint>
#include <stdexcept>

#include <QString>

// The money routines. Every amount the forms show or store is a money text in
// the picture "$ #,##0.00" and is computed here, in fixed-point currency
// (ten-thousandths in 64 bits), so no cent is ever lost to floating point.
// The picture's "," and "." are fixed; the machine's locale plays no part.
namespace Module1 {

// A text without a currency value, or an amount beyond the range of one.
class MoneyError : public std::runtime_error {
public:
    explicit MoneyError(const QString& message);
    QString message() const;
};

// The plain number at the start of a text, kept as exact decimal digits:
// "3 pcs" is 3, "0.045" is 0.045, a text without a number is 0.
class Factor {
public:
    Factor() = default;

    // Spaces are skipped anywhere; reading stops at the first character that
    // cannot continue the number ("1,000" is 1, "1.2.3" is 1.2).
    static Factor leadingNumber(const QString& text);

    // The number in plain decimal form: "3", "0.045", "-2.5", "0".
    QString text() const;

    bool operator==(const Factor&) const = default;

private:
    friend class Currency;

    bool negative_ = false;
    QString wholeDigits_;     // no leading zeros
    QString fractionDigits_;  // no trailing zeros
};

// An amount of money in ten-thousandths, within ±922,337,203,685,477.5807.
// Each operation that would leave that range throws MoneyError.
class Currency {
public:
    Currency() = default;

    static Currency fromTenThousandths(std::int64_t units);

    // The currency value of a text: "$ 1,234.50", "-$ 4.50", "$ -4.50", or a
    // plain number such as "12.5" or "10". Commas must group by three; digits
    // beyond the fourth decimal round half away from zero.
    static Currency fromText(const QString& text);

    std::int64_t tenThousandths() const { return units_; }

    // "$ #,##0.00", rounded to the cent half away from zero; negatives as
    // "-$ 4.50", which fromText reads back.
    QString text() const;

    Currency operator+(Currency other) const;
    // Exact product, rounded to ten-thousandths half away from zero.
    Currency operator*(const Factor& factor) const;
    // Exact product, rounded once to the cent half away from zero: a product is never
    // rounded to ten-thousandths first, which could carry it over a half cent.
    Currency timesToTheCent(const Factor& factor) const;

    auto operator<=>(const Currency&) const = default;

private:
    explicit Currency(std::int64_t units) : units_(units) {}

    // The exact product in steps of unitsPerStep ten-thousandths, rounded half away from zero.
    Currency product(const Factor& factor, std::int64_t unitsPerStep) const;

    std::int64_t units_ = 0;
};

// The sum of the currency values of both texts, as a money text.
QString AddMoney(const QString& first, const QString& second);

// The currency value of money times the leading number of factor, as a money text; the
// exact product is rounded once, to the cent.
QString MultiplyMoney(const QString& money, const QString& factor);

}  // namespace Module1
