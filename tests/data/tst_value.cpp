// The plain text form of field values, as the forms show them.
#include <gtest/gtest.h>

#include "data/Value.h"

// A real number takes the fewest digits that read back as the same double, so 0.1 + 0.2 needs
// seventeen. 9007199254740993 is 2^53 + 1, which no double can hold, so integers must not pass
// through one.
TEST(Value, TextForm) {
    const struct {
        Value value;
        const char* text;
    } cases[] = {
        {Value(), ""},
        {Value(10), "10"},
        {Value(-1), "-1"},
        {Value(std::int64_t(9007199254740993)), "9007199254740993"},
        {Value(12.5), "12.5"},
        {Value(19.99), "19.99"},
        {Value(10.0), "10"},
        {Value(-0.0), "0"},
        {Value(0.1 + 0.2), "0.30000000000000004"},
        {Value(1234567.25), "1234567.25"},
        {Value("$ 4.50"), "$ 4.50"},
        {Value(QString()), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.text(), QString::fromUtf8(c.text)) << c.text;
    }
}

// 2.5 rounds to 3 instead of being cut to 2. Text that is no number gives 0.
TEST(Value, NumbersFromText) {
    EXPECT_EQ(Value(" 42 ").toInteger(), 42);
    EXPECT_EQ(Value("12.5").toReal(), 12.5);
    EXPECT_EQ(Value("2.5").toInteger(), 3);
    EXPECT_EQ(Value("$ 4.50").toInteger(), 0);
    EXPECT_EQ(Value().toReal(), 0.0);
    EXPECT_EQ(Value(-1).toReal(), -1.0);
}
