// Jet's LIKE and quoting rules, alone and inside SQLite queries.
#include <gtest/gtest.h>

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Jet.h"
#include "data/Recordset.h"
#include "tests/data/OrderFile.h"

// Runs tables of texts and patterns through the matching and quoting functions directly, then
// sends such patterns through SQL queries and FindFirst. A search term passes through
// escapeLikePattern, which turns its wildcards into plain characters, and then quoteText, which
// makes it a SQL literal. The query tests compare the key column of the records that come back
// with an expected list, so an extra match fails as surely as a missing one. The tests share no
// state, and those that need records make their own OrderFile.
TEST(JetLike, Patterns) {
    const struct {
        const char* text;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"SMITH", "*SMI*", true},
        {"SMITH", "SMI", false},
        {"", "*", true},
        {"", "?", false},
        {"SMITH", "S*H", true},
        {"SMITHS", "S*H", false},
        {"SMITH", "*H*H*", false},
        {"AXBXC", "*X*C", true},
        {"SMITH", "?MITH", true},
        {"SMITH", "??ITH", true},
        {"SMITH", "?ITH", false},
        {"A7", "A#", true},
        {"AB", "A#", false},
        {"A77", "A#", false},
        // case, also beyond ASCII
        {"smith", "*SMI*", true},
        {"Smith", "sMITH", true},
        {"ÉLODIE", "élodie", true},
        {"élodie", "*LOD*", true},
        {"STRAẞE", "straße", true},
        {"ΣΟΦΙΑ", "σοφια", true},
        {"ELODIE", "élodie", false},
        // lists and ranges
        {"B", "[ABC]", true},
        {"b", "[ABC]", true},
        {"D", "[ABC]", false},
        {"Q", "[A-Z]", true},
        {"q", "[A-Z]", true},
        {"é", "[À-Ý]", true},
        {"5", "[A-Z]", false},
        {"D", "[!ABC]", true},
        {"b", "[!ABC]", false},
        {"-", "[A-]", true},
        {"SMI1", "SMI[0-9]", true},
        {"SMI", "SMI[]", true},
        // the wildcards as themselves, and SQL's wildcards as plain characters
        {"A*B", "A[*]B", true},
        {"AxB", "A[*]B", false},
        {"WHY?", "*[?]", true},
        {"#1", "[#]#", true},
        {"[X]", "[[]X]", true},
        {"50%", "50%", true},
        {"500", "50%", false},
        {"A_B", "A_B", true},
        {"AXB", "A_B", false},
        {"]", "]", true},
        {"O'NEIL", "*'*", true},
    };
    // A pattern has to cover the whole text: SMI* style searching comes from the stars, so plain
    // SMI fails on SMITH, and S*H fails on SMITHS because the last S is left over. One character
    // cannot serve twice either, which is why *H*H* fails on SMITH with its single H.
    for (const auto& c : cases) {
        EXPECT_EQ(jetLike(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.matches)
            << c.text << " LIKE " << c.pattern;
    }
}

TEST(JetLike, MalformedPatternsAreErrors) {
    // A list left open and a range running backwards raise an error instead of counting as no
    // match. An empty but closed list is legal: SMI[] matches SMI in the table above.
    for (const char* pattern : {"[abc", "*[", "a[!", "[z-a]"}) {
        EXPECT_THROW(jetLike("abc", pattern), DbError) << pattern;
    }
}

TEST(JetQuoting, QuotedTextsAndEscapedPatterns) {
    EXPECT_EQ(quoteText("O'Neil"), "'O''Neil'");
    // Inner quotes are doubled and one is put at either end, so two quotes become 2 * 2 + 2 = 6.
    EXPECT_EQ(quoteText("''"), "''''''");
    EXPECT_EQ(quoteText(""), "''");
    // The four characters that open a wildcard or a list are put in brackets. A closing bracket
    // outside a list stands for itself, as do % and _, so they stay bare.
    EXPECT_EQ(escapeLikePattern("a*b?c#d[e]f%_"), "a[*]b[?]c[#]d[[]e]f%_");
    for (const char* text : {"A*B", "WHO?", "#12", "[X]", "50%", "A_B", "O'NEIL"}) {
        EXPECT_TRUE(jetLike(text, escapeLikePattern(text))) << text;
        // The added X shows that an escaped pattern still ends where its text ends.
        EXPECT_FALSE(jetLike(QString(text) + "X", escapeLikePattern(text))) << text;
    }
}

// The forms search so: a typed text, wrapped in * and quoted, inside a LIKE.
TEST(JetQuoting, SearchTermsMatchTheCharactersTheyHold) {
    OrderFile file;
    const auto db = file.open();
    // Q3 and Q4 differ in the middle character alone, so "_" finding just Q3 shows it is no
    // wildcard, while A?B finds both. The order file brings records of its own, which is why
    // ONEP01 turns up beside Q1 for an apostrophe.
    db->execute(R"sql(INSERT INTO cidb (customer_number, last_name) VALUES
        ('Q1', 'D''ARCY'), ('Q2', '100% COTTON'), ('Q3', 'A_B'), ('Q4', 'AXB'),
        ('Q5', 'STAR*'), ('Q6', '[BRACKET]'), ('Q7', 'NO #1'), ('Q8', 'éTIENNE'))sql");
    const struct {
        QString term;
        bool escaped;
        QStringList expected;
    } cases[] = {
        {"d'arcy", false, {"Q1"}},    {"'", false, {"ONEP01", "Q1"}},
        {"%", false, {"Q2"}},         {"_", false, {"Q3"}},
        {"*", true, {"Q5"}},          {"[", true, {"Q6"}},
        {"#1", true, {"Q7"}},         {"ÉTIENNE", false, {"Q8"}},
        {"A?B", false, {"Q3", "Q4"}},
    };
    for (const auto& c : cases) {
        // The outer stars go on after escaping, or they would be escaped too and stop being
        // wildcards. The term #1 becomes *[#]1*; unescaped it would look for a digit followed by
        // 1.
        const QString pattern = "*" + (c.escaped ? escapeLikePattern(c.term) : c.term) + "*";
        const auto rs = db->OpenRecordset("SELECT * from cidb where last_name LIKE " +
                                          quoteText(pattern) + " ORDER BY customer_number");
        EXPECT_EQ(fieldColumn(*rs, "customer_number"), c.expected) << c.term.toStdString();
    }
}

// Quoted, any text finds the record holding it: NULs (which end an SQL text),
// and brackets and parameter marks, which a condition outside quotes refuses.
TEST(JetQuoting, EveryTextFindsTheRecordHoldingIt) {
    OrderFile file;
    const auto rs = file.open()->OpenRecordset("cidb");
    // The explicit length 3 keeps the text after the NUL; without it the conversion would stop at
    // "A".
    const QString texts[] = {QString::fromUtf8("A\0B", 3), QString(1, QChar(0)), "x) OR (1",
                             "?1 :a @b $c", "O'NEIL \xf0\x9f\x98\x80"};
    for (int i = 0; i < int(std::size(texts)); ++i) {
        rs->AddNew();
        rs->Collect("customer_number", QString("T%1").arg(i));
        rs->Collect("last_name", texts[i]);
        rs->Update();
    }
    for (int i = 0; i < int(std::size(texts)); ++i) {
        // The same text is looked for by equality and by LIKE. The pattern has no stars around it,
        // so the whole field must match.
        for (const QString& condition :
             {fieldIs("last_name", texts[i]),
              "[last_name] LIKE " + quoteText(escapeLikePattern(texts[i]))}) {
            rs->FindFirst(condition);
            // A miss ends the test here, because the next check reads a field of the record found.
            ASSERT_FALSE(rs->NoMatch()) << condition.toStdString();
            EXPECT_EQ(rs->Fields("customer_number").text(), QString("T%1").arg(i))
                << condition.toStdString();
        }
    }
}

TEST(JetLike, InsideSql) {
    OrderFile file;
    const auto db = file.open();
    const struct {
        const char* source;
        QStringList expected;
    } cases[] = {
        {"SELECT * from indb where item_number LIKE '*12*' ORDER BY item_number", {"12", "112"}},
        {"SELECT * from indb where unit_price LIKE '19.9#'", {"12"}},
        {"SELECT * from indb where short_description LIKE 'h*' ORDER BY 1", {"7"}},
        {"SELECT * from indb where short_description NOT LIKE '*a*' ORDER BY 1", {"112"}},
        {"SELECT * from indb where long_description LIKE '*'", {}},  // null matches nothing
        {"SELECT * from indb where 'S*W' LIKE 'S!*W' ESCAPE '!'", {"7", "12", "112"}},
        {"SELECT * from indb where 'SAW' LIKE 'S!*W' ESCAPE '!'", {}},
    };
    // Numbers are matched by their text, so '19.9#' can pick a price. A null fails even '*', which
    // does match an empty text. The ESCAPE rows compare two constants, so they return the whole
    // table or nothing.
    for (const auto& c : cases) {
        const auto rs = db->OpenRecordset(c.source);
        EXPECT_EQ(fieldColumn(*rs, "item_number"), c.expected) << c.source;
    }
    // A list left open, an escape of two characters and an escape with nothing after it are
    // refused by OpenRecordset itself, before a record is read.
    for (const char* bad : {"SELECT * from indb where short_description LIKE 'S[A'",
                            "SELECT * from indb where 'x' LIKE 'x' ESCAPE 'ab'",
                            "SELECT * from indb where 'x' LIKE 'x!' ESCAPE '!'"}) {
        EXPECT_THROW(db->OpenRecordset(bad), DbError) << bad;
    }
}
