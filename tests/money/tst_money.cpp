/*
 * Pins down how money texts are read, added, multiplied, rounded and written. A table runs
 * AddMoney and MultiplyMoney from text to text; the later tests go to Currency, seen here as a
 * 64-bit count of ten-thousandths, and to Factor, a decimal number read from the start of a text.
 * The two readers differ: a money text that does not fit throws MoneyError, while a factor text
 * without a number counts as zero. Rounding has two grains, the cent for written results and the
 * ten-thousandth for Currency values.
 */
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include <QLocale>

#include "money/Module1.h"

using Module1::AddMoney;
using Module1::Currency;
using Module1::Factor;
using Module1::MoneyError;
using Module1::MultiplyMoney;

namespace {

using MoneyRoutine = QString (*)(const QString&, const QString&);

struct MoneyCase {
    const char* routine;
    MoneyRoutine run;
    const char* first;
    const char* second;
    const char* expected;
};

// Each macro pairs a routine's name with its address in one place, so no row can name one routine
// in a failure and call the other.
#define ADD(a, b, r) \
    { "AddMoney", &AddMoney, a, b, r }
#define MUL(a, b, r) \
    { "MultiplyMoney", &MultiplyMoney, a, b, r }

const MoneyCase kMoneyCases[] = {
    ADD("$ 1,234.50", "$ 10.25", "$ 1,244.75"),
    MUL("$ 12.50", "3", "$ 37.50"),
    MUL("$ 100.00", "0.045", "$ 4.50"),
    MUL("$ 12.50", "", "$ 0.00"),
    // Beyond single precision: a float would give "$ 1,234,567.88".
    ADD("1234567.89", "0", "$ 1,234,567.89"),
    ADD("$ 1,234,567.89", "$ 0.00", "$ 1,234,567.89"),
    // Beyond double precision at the cent.
    MUL("$ 123,456,789,012,345.67", "3", "$ 370,370,367,037,037.01"),
    // A checkout: the product total starts as "0", lines come from stored values.
    MUL("10", "3", "$ 30.00"),
    MUL("10.00", "3", "$ 30.00"),
    ADD("0", "$ 30.00", "$ 30.00"),
    MUL("$ 30.00", "0.045", "$ 1.35"),
    ADD("$ 4.50", "$ 1.35", "$ 5.85"),
    ADD("$ 30.00", "$ 5.85", "$ 35.85"),
    MUL("$ 100.00", "0.05", "$ 5.00"),
    ADD("$ 100.00", "$ 9.50", "$ 109.50"),
    MUL("$ 50.00", "0.045", "$ 2.25"),
    ADD("$ 50.00", "$ 6.75", "$ 56.75"),
    MUL("$ 1,000.00", "0.045", "$ 45.00"),
    MUL("$ 1,000.00", "0.05", "$ 50.00"),
    ADD("$ 50.00", "$ 45.00", "$ 95.00"),
    ADD("$ 1,000.00", "$ 95.00", "$ 1,095.00"),
    MUL("$ 90.00", "0.05", "$ 4.50"),
    MUL("$ 90.01", "0.05", "$ 4.50"),
    MUL("12.5", "2.5", "$ 31.25"),
    MUL("$ 12.50", "3 pcs", "$ 37.50"),
    // Thousands separators appear as the amount grows.
    ADD("$ 999.99", "$ 0.01", "$ 1,000.00"),
    ADD("$ 999,999.99", "$ 0.01", "$ 1,000,000.00"),
    MUL("$ 1,234,567.89", "100", "$ 123,456,789.00"),
    MUL("$ 0.01", "99999", "$ 999.99"),
    // Cents round half away from zero, once, when the result is written.
    MUL("$ 0.10", "0.05", "$ 0.01"),
    MUL("-$ 0.10", "0.05", "-$ 0.01"),
    MUL("$ 0.10", "-0.05", "-$ 0.01"),
    MUL("$ 0.10", "0.049", "$ 0.00"),
    MUL("$ 89.99", "0.05", "$ 4.50"),
    // A product with five or more decimals rounds once, to the cent, never first to
    // ten-thousandths: 7.38495 is below the half cent (7.3850 would give $ 7.39).
    MUL("$ 164.11", "0.045", "$ 7.38"),
    MUL("-$ 164.11", "0.045", "-$ 7.38"),
    MUL("$ 164.11", "-0.045", "-$ 7.38"),
    MUL("$ 44.11", "0.045", "$ 1.98"),
    MUL("$ 0.11", "0.045", "$ 0.00"),
    MUL("$ 1.00", "0.004999", "$ 0.00"),
    MUL("$ 0.01", "0.4999999999", "$ 0.00"),
    MUL("$ 1,000.00", "0.00000499999", "$ 0.00"),
    MUL("$ 0.79", "0.045", "$ 0.04"),
    MUL("$ 0.01", "0.5000001", "$ 0.01"),
    MUL("$ 10.00", "0.0005", "$ 0.01"),
    MUL("-$ 10.00", "0.0005", "-$ 0.01"),
    ADD("0.004", "0.0009", "$ 0.00"),
    ADD("0.004", "0.001", "$ 0.01"),
    ADD("-0.004", "0", "$ 0.00"),
    // A fifth decimal rounds the text's own value to ten-thousandths first.
    ADD("0.00495", "0", "$ 0.01"),
    ADD("-0.00495", "0", "-$ 0.01"),
    ADD("0.004949", "0", "$ 0.00"),
    // Negative amounts in either of the forms read.
    ADD("$ 4.50", "-$ 10.00", "-$ 5.50"),
    ADD("-$ 5.50", "$ 5.50", "$ 0.00"),
    ADD("$ -1,000.00", "-1", "-$ 1,001.00"),
    MUL("-$ 1,234.50", "-2", "$ 2,469.00"),
    // Spaces around the parts of a money text.
    ADD("  $1,234.50 ", " - $ 0.50", "$ 1,234.00"),
    ADD(".5", "5.", "$ 5.50"),
};

#undef ADD
#undef MUL

std::string textOf(const QString& s) {
    return s.toStdString();
}

TEST(Money, ExamplesGiveTheirTextsAndResultsReadBackUnchanged) {
    for (const MoneyCase& c : kMoneyCases) {
        SCOPED_TRACE(std::string(c.routine) + "(\"" + c.first + "\", \"" + c.second + "\")");
        const QString result = c.run(QString::fromUtf8(c.first), QString::fromUtf8(c.second));
        EXPECT_EQ(textOf(result), c.expected);
        // Adding zero and multiplying by one send the result through the reader again: a form that
        // is written, such as -$ 5.50 or $ 1,000,000.00, must also be a form that is read, and an
        // amount already at the cent must not move.
        EXPECT_EQ(textOf(AddMoney(result, "0")), c.expected);
        EXPECT_EQ(textOf(MultiplyMoney(result, "1")), c.expected);
    }
}

TEST(Money, TextsWithoutACurrencyValueAreErrors) {
    // A comma needs digits before it and exactly three after it, so 1,5 and 1,0000 both fail. A
    // minus may stand before or after the dollar sign but not in both places. A blank text is an
    // error here, not a zero.
    const char* const invalid[] = {"",      "   ",   "abc",    "$",      "-",    "$ .",   "1,5",
                                   ",100",  "100,",  "1,,000", "1,0000", "1..2", "1.2.3", "--1",
                                   "-$ -1", "$ 1 x", "1 000",  "4.50 $", "1e3",  "(1)",   "x1"};
    for (const char* text : invalid) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Currency::fromText(text), MoneyError);
        EXPECT_THROW(AddMoney(text, "$ 1.00"), MoneyError);
        EXPECT_THROW(AddMoney("$ 1.00", text), MoneyError);
        // Only the first argument is tried, because the second is read as a Factor, for which a
        // text like abc is 0 and no error.
        EXPECT_THROW(MultiplyMoney(text, "3"), MoneyError);
    }
    // EXPECT_THROW does not look into the exception, so this one is caught by hand to check that
    // its message quotes the offending text.
    try {
        AddMoney("abc", "0");
        ADD_FAILURE() << "no error";
    } catch (const MoneyError& e) {
        EXPECT_TRUE(e.message().contains("abc")) << textOf(e.message());
    }
}

TEST(Money, RangeEndsAreKeptAndWrittenExactly) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(Currency::fromText("$ 922,337,203,685,477.5807").tenThousandths(), kMax);
    EXPECT_EQ(Currency::fromText("-922337203685477.5807").tenThousandths(), -kMax);
    // Rounding the largest amount to the cent must not overflow, and the text reads back.
    const QString largest = Currency::fromTenThousandths(kMax).text();
    // The .5807 goes down to .58. Adding half a cent, 50 units, to kMax in 64 bits would already
    // pass the end of the type.
    EXPECT_EQ(textOf(largest), "$ 922,337,203,685,477.58");
    EXPECT_EQ(textOf(AddMoney(largest, "0")), "$ 922,337,203,685,477.58");
    EXPECT_EQ(textOf(Currency::fromTenThousandths(-kMax).text()), "-$ 922,337,203,685,477.58");
    // The factor is far beyond 64 bits but the product is zero, so the range has to be judged on
    // the product, not on the factor.
    EXPECT_EQ(textOf(MultiplyMoney("$ 0.00", "1000000000000000000000000")), "$ 0.00");
    EXPECT_EQ(textOf(MultiplyMoney("$ 922,337,203,685,477.58", "0.5")), "$ 461,168,601,842,738.79");
}

TEST(Money, AmountsBeyondTheCurrencyRangeAreErrors) {
    EXPECT_THROW(Currency::fromText("922,337,203,685,477.5808"), MoneyError);
    // One unit below -kMax is the lowest 64-bit integer. It would fit the type but is refused,
    // which keeps the range equal on both sides of zero.
    EXPECT_THROW(Currency::fromText("-922337203685477.5808"), MoneyError);
    EXPECT_THROW(Currency::fromText("99999999999999999999999999999999999999999"), MoneyError);
    EXPECT_THROW(Currency::fromTenThousandths(std::numeric_limits<std::int64_t>::min()),
                 MoneyError);
    EXPECT_THROW(AddMoney("$ 922,337,203,685,477.00", "$ 1.00"), MoneyError);
    EXPECT_THROW(AddMoney("-$ 922,337,203,685,477.00", "-$ 1.00"), MoneyError);
    EXPECT_THROW(MultiplyMoney("$ 922,337,203,685,477.00", "2"), MoneyError);
    EXPECT_THROW(MultiplyMoney("-$ 500,000,000,000,000.00", "2"), MoneyError);
    EXPECT_THROW(MultiplyMoney("$ 0.01", "1000000000000000000000000"), MoneyError);
    // The fraction alone carries it over the edge.
    EXPECT_THROW(MultiplyMoney("$ 922,337,203,685,477.00", "1.000000000000001"), MoneyError);
}

TEST(Money, FactorIsTheLeadingDecimalNumber) {
    // Blanks are dropped wherever they stand, then reading stops at the first character that
    // cannot continue the number: 1,000 is 1 here, though a money text reads it as a thousand, and
    // $ 3 is 0. Spare zeros go too, so 007.100 gives 7.1.
    const struct {
        const char* text;
        const char* number;
    } cases[] = {
        {"3", "3"},
        {"3 pcs", "3"},
        {"", "0"},
        {"abc", "0"},
        {"0.045", "0.045"},
        {"2.5", "2.5"},
        {" 1 2 . 5 0 ", "12.5"},
        {"-2", "-2"},
        {"- 0.5", "-0.5"},
        {"+7", "7"},
        {"-", "0"},
        {"-0.00", "0"},
        {".5", "0.5"},
        {"007.100", "7.1"},
        {"1,000", "1"},
        {"1.2.3", "1.2"},
        {"$ 3", "0"},
        {"12.50x", "12.5"},
        {"0.1234567890123456789012345", "0.1234567890123456789012345"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(textOf(Factor::leadingNumber(c.text).text()), c.number);
    }
}

TEST(Money, ProductsAreExactBeforeTheirRoundingToTenThousandths) {
    // The long factors tell exact decimals from floating point: 0.0001 times
    // 0.4999999999999999999999999 is just under half a unit and gives 0, but a double would hold
    // that factor as 0.5 and give 1.
    const struct {
        const char* money;
        const char* factor;
        std::int64_t units;
    } cases[] = {
        {"$ 100.00", "0.045", 45'000},
        {"$ 90.01", "0.05", 45'005},
        {"$ 0.01", "0.5", 50},
        {"0.0001", "0.5", 1},
        {"-0.0001", "0.5", -1},
        {"0.0001", "0.4999999999999999999999999", 0},
        {"0.0003", "0.1666666666666666666666667", 1},
        {"$ 922,337,203,685,477.58", "0.9999999999999999999999999", 9'223'372'036'854'775'800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.money) + " x " + c.factor);
        // This product is rounded to ten-thousandths, so writing it as text rounds again: $ 164.11
        // times 0.045 would become 7.3850 and then $ 7.39, where MultiplyMoney gives $ 7.38.
        const Currency product = Currency::fromText(c.money) * Factor::leadingNumber(c.factor);
        EXPECT_EQ(product.tenThousandths(), c.units);
    }
}

// The shipping rule compares a product total times 0.05 with 4.5.
TEST(Money, AmountsCompareByValue) {
    const Currency flat = Currency::fromText("4.5");
    const Factor rate = Factor::leadingNumber("0.05");
    // $ 89.99 times 0.05 is 44,995 units against 45,000, yet both are written $ 4.50; only a
    // comparison of the values can tell them apart.
    EXPECT_LT(Currency::fromText("$ 89.99") * rate, flat);
    EXPECT_EQ(Currency::fromText("$ 90.00") * rate, flat);
    EXPECT_GT(Currency::fromText("$ 90.01") * rate, flat);
    EXPECT_EQ(Currency::fromText("$ 4.50"), Currency::fromText("4.5"));
    EXPECT_LT(Currency::fromText("-$ 1.00"), Currency());
}

TEST(Money, PictureIgnoresTheLocale) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString sum = AddMoney("$ 1,234.50", "1.25");
    const QString product = MultiplyMoney("1000", "0.5");
    // The default locale belongs to the whole process, so it goes back to C before the checks.
    // Under the German one a comma marks the decimals and a dot the thousands, which would show in
    // both texts.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(textOf(sum), "$ 1,235.75");
    EXPECT_EQ(textOf(product), "$ 500.00");
}

}  // namespace
