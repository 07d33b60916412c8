// The fields of a recordset: found by a name in any case, and a text fitted to a
// fixed-width field as the file format promises it reads back.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "data/DbError.h"
#include "data/FieldList.h"
#include "tests/support/Printing.h"

TEST(FieldList, TextsAreFittedToFixedWidthFields) {
    const QString grin = QString::fromUtf8("\xf0\x9f\x98\x80");  // one character, two units
    const struct {
        const char* declaredType;
        Value given;
        Value stored;  // null Value with refused
        bool refused;
    } cases[] = {
        {"CHAR(10)", Value("PENDING"), Value("PENDING   "), false},
        {"char ( 4 )", Value("ab"), Value("ab  "), false},
        {"NCHAR(3)", Value("ab"), Value("ab "), false},
        {"CHARACTER(3)", Value("ab"), Value("ab "), false},
        {"CHAR(7)", Value("SHIPPED"), Value("SHIPPED"), false},
        {"CHAR(3)", Value(""), Value("   "), false},
        {"CHAR(2)", Value(grin), Value(grin + " "), false},
        {"CHAR(1)", Value(grin), Value(grin), false},
        {"CHAR(1)", Value(grin + "x"), Value(), true},
        {"CHAR(10)", Value("NOT SHIPPED"), Value(), true},
        // Numbers and nulls are stored as they are, the column's type decides their form.
        {"CHAR(10)", Value(std::int64_t(-1)), Value(std::int64_t(-1)), false},
        {"CHAR(10)", Value(2.5), Value(2.5), false},
        {"CHAR(10)", Value(), Value(), false},
        // Not fixed: kept as given, of any length.
        {"VARCHAR(3)", Value("abcdef"), Value("abcdef"), false},
        {"TEXT", Value("ab"), Value("ab"), false},
        {"CHAR", Value("ab"), Value("ab"), false},
        {"", Value("ab"), Value("ab"), false},
        {"CHAR(3) NOT NULL", Value("ab"), Value("ab"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.declaredType) + " <- " + c.given.text().toStdString());
        FieldList fields;
        fields.add("first", "INTEGER");
        fields.add("status", c.declaredType);
        try {
            const Value stored = fields.fitted(1, c.given);
            EXPECT_FALSE(c.refused);
            EXPECT_EQ(stored.type(), c.stored.type());
            EXPECT_EQ(stored, c.stored);
        } catch (const DbError& e) {
            EXPECT_TRUE(c.refused) << e.what();
            EXPECT_EQ(e.code(), SQLITE_TOOBIG);
            EXPECT_TRUE(e.message().contains("too long for the field status")) << e.what();
        }
    }
}

namespace {

// Every spelling of name in upper and lower case letters.
QStringList spellings(const QString& name) {
    QStringList all{QString()};
    for (const QChar c : name) {
        QStringList longer;
        for (const QString& start : all) {
            longer << start + c.toLower() << start + c.toUpper();
        }
        all = longer;
    }
    all.removeDuplicates();
    return all;
}

}  // namespace

TEST(FieldList, NamesAreFoundInAnyCase) {
    FieldList fields;
    for (const char* name : {"customer_number", "Last_Name", "CITY", "zip"}) {
        fields.add(name, "TEXT");
    }
    EXPECT_EQ(fields.names(), QStringList({"customer_number", "Last_Name", "CITY", "zip"}));
    const struct {
        QStringList asked;
        std::optional<std::size_t> found;
    } cases[] = {
        // First, while nothing is remembered yet.
        {{"", "zip_code", "zi", " city", "ordb.city", "last name"}, std::nullopt},
        {{"customer_number", "CUSTOMER_NUMBER"}, 0},
        {{"last_name", "LAST_NAME", "Last_Name"}, 1},
        {spellings("city"), 2},
        {spellings("zip"), 3},
    };
    // More spellings than are remembered, asked over again: what was remembered never
    // answers for another name.
    for (int round = 0; round < 3; ++round) {
        for (const auto& c : cases) {
            for (const QString& name : c.asked) {
                EXPECT_EQ(fields.indexOf(name), c.found) << name << ", round " << round;
            }
        }
    }
}
