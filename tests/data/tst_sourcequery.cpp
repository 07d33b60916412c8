// What the engine reads from a record source: the table, the fields, whether every row
// of the table belongs to it, the query of its keys; and the sources it refuses.
#include <gtest/gtest.h>

#include "data/DbError.h"
#include "data/SourceQuery.h"
#include "tests/support/Printing.h"

// Each case states everything read from one parsed source. A bare name becomes a query of its own,
// with the name in double quotes and ORDER BY rowid added. A SELECT keeps its text from the real
// FROM to the end and has only its field list replaced by rowid, which is why [cidb] keeps its
// brackets there.
TEST(SourceQuery, TablesFieldsAndTheKeyQuery) {
    const struct {
        const char* source;
        const char* table;
        QStringList fields;  // empty: every field
        // ORDER BY leaves this true, since it only arranges the rows. WHERE and LIMIT make it
        // false because they can leave rows out.
        bool coversTable;
        const char* keyQuery;
    } cases[] = {
        {"cidb", "cidb", {}, true, R"(SELECT rowid FROM "cidb" ORDER BY rowid)"},
        {"[order lines]",
         "order lines",
         {},
         true,
         R"(SELECT rowid FROM "order lines" ORDER BY rowid)"},
        {R"("odd""name")",
         R"(odd"name)",
         {},
         true,
         R"(SELECT rowid FROM "odd""name" ORDER BY rowid)"},
        {"`cidb`", "cidb", {}, true, R"(SELECT rowid FROM "cidb" ORDER BY rowid)"},
        {"  cidb  ", "cidb", {}, true, R"(SELECT rowid FROM "cidb" ORDER BY rowid)"},
        {"SELECT * from cidb", "cidb", {}, true, "SELECT rowid FROM cidb"},
        {"select * FROM [cidb] order by last_name",
         "cidb",
         {},
         true,
         "SELECT rowid FROM [cidb] order by last_name"},
        {"SELECT city, [last_name], cidb.zip_code FROM cidb WHERE city = 'CORK'",
         "cidb",
         {"city", "last_name", "zip_code"},
         false,
         "SELECT rowid FROM cidb WHERE city = 'CORK'"},
        {"SELECT ALL city FROM cidb", "cidb", {"city"}, true, "SELECT rowid FROM cidb"},
        {"SELECT city, * FROM cidb", "cidb", {}, true, "SELECT rowid FROM cidb"},
        {"SELECT cidb.* FROM cidb LIMIT 5", "cidb", {}, false, "SELECT rowid FROM cidb LIMIT 5"},
        // Keywords inside texts, names, comments and parentheses are none.
        {"SELECT * FROM cidb WHERE last_name = 'x FROM ordb, indb GROUP BY y'",
         "cidb",
         {},
         false,
         "SELECT rowid FROM cidb WHERE last_name = 'x FROM ordb, indb GROUP BY y'"},
        {"SELECT [from], \"where\" FROM cidb",
         "cidb",
         {"from", "where"},
         true,
         "SELECT rowid FROM cidb"},
        {"SELECT * /* FROM ordb */ FROM cidb -- ORDER BY x",
         "cidb",
         {},
         true,
         "SELECT rowid FROM cidb -- ORDER BY x"},
        {"SELECT * FROM ordb WHERE item_number IN (SELECT item_number FROM indb)",
         "ordb",
         {},
         false,
         "SELECT rowid FROM ordb WHERE item_number IN (SELECT item_number FROM indb)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const SourceQuery query(QString::fromUtf8(c.source));
        EXPECT_EQ(query.table(), c.table);
        // A star anywhere in the list means every field, so "SELECT city, * FROM cidb" expects an
        // empty list although it names city.
        EXPECT_EQ(query.allFields(), c.fields.isEmpty());
        EXPECT_EQ(query.fieldNames(), c.fields);
        EXPECT_EQ(query.coversTable(), c.coversTable);
        // The expectation is worked out from the source text, so it holds only while no table name
        // among the cases contains "select".
        EXPECT_EQ(query.isTableName(), !QString(c.source).contains("SELECT", Qt::CaseInsensitive));
        EXPECT_EQ(query.keyQuery(), c.keyQuery);
    }
}

// Refusal happens in the constructor, by a DbError, so the caller never gets a query object for
// such a source.
TEST(SourceQuery, RefusesSourcesThatAreNotTheRowsOfOneTable) {
    const struct {
        const char* source;
        const char* reason;
    } cases[] = {
        {"", "no table or query given"},
        {"  -- only a comment", "no table or query given"},
        {"cidb ordb", "neither a table name nor a SELECT"},
        {"'cidb'", "neither a table name nor a SELECT"},
        {"SELECT DISTINCT city FROM cidb", "DISTINCT"},
        {"SELECT city FROM cidb GROUP BY city", "GROUP"},
        {"SELECT city FROM cidb WHERE 1 HAVING 1", "HAVING"},
        {"SELECT city FROM cidb UNION SELECT city FROM ordb", "UNION"},
        {"SELECT * FROM cidb, ordb", "one table"},
        {"SELECT * FROM cidb NATURAL JOIN ordb", "one table"},
        {"SELECT * FROM cidb AS c", "another name (c)"},
        {"SELECT upper(city) FROM cidb", "only fields"},
        {"SELECT city AS town FROM cidb", "only fields"},
        {"SELECT * FROM", "no table after FROM"},
        {"SELECT * FROM (SELECT * FROM cidb)", "no table after FROM"},
        {"SELECT * FROM `cidb", "without its closing `"},
        {"SELECT * FROM cidb WHERE city = 'CORK", "without its closing '"},
    };
    for (const auto& c : cases) {
        try {
            SourceQuery query{QString::fromUtf8(c.source)};
            // Reached only when the constructor did not throw. ADD_FAILURE does not leave the
            // test, so the remaining cases still run.
            ADD_FAILURE() << "taken: " << c.source;
        } catch (const DbError& e) {
            // The message must open with the source exactly as given: the one that is only a
            // comment keeps its two leading spaces inside the quotes.
            EXPECT_TRUE(e.message().startsWith(
                QStringLiteral("Record source \"%1\": ").arg(QString::fromUtf8(c.source))))
                << e.what();
            EXPECT_TRUE(e.message().contains(c.reason)) << e.what();
        }
    }
}

// A find condition is put inside the engine's own queries: it must mean there what it
// means alone.
TEST(SourceQuery, FindConditionsStandByThemselves) {
    // Parentheses and parameter signs count only outside quotes, brackets and comments. Totals are
    // not enough: "0) OR (1" has one parenthesis of each kind, but the first closes before any has
    // opened, and put between parentheses it would read (0) OR (1). Parameters are refused because
    // the condition brings no values for them. Unlike a record source, a condition with an
    // unclosed quote is taken here.
    const struct {
        const char* condition;
        const char* refusal;  // empty: taken
    } cases[] = {
        {"item_number = 7", ""},
        {"(item_number = 7) AND (quantity > (1 + 1))", ""},
        {"last_name = '?:@$' AND [what?] = 1 AND \"a)\" = 2", ""},
        {"last_name = 'O''NEIL)'", ""},
        {"item_number = 7 -- (", ""},
        {"last_name = 'unclosed", ""},  // SQLite says what is wrong in its own words
        {"item_number = ?", "parameter"},
        {"item_number = ?1", "parameter"},
        {"item_number = :n", "parameter"},
        {"item_number = @n", "parameter"},
        {"item_number = $n", "parameter"},
        {"0) OR (1", ") without its ("},
        {"item_number = 7)", ") without its ("},
        {"(item_number = 7", "( without its )"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        try {
            requireSelfContainedCondition(QString::fromUtf8(c.condition));
            // Reached only when nothing was thrown, so a case that expects a refusal fails here.
            EXPECT_STREQ(c.refusal, "");
        } catch (const DbError& e) {
            // This catches the opposite mistake, a refusal of a condition that should be taken.
            // The next check cannot, because every message contains the empty text.
            EXPECT_STRNE(c.refusal, "") << e.what();
            EXPECT_TRUE(e.message().contains(c.refusal)) << e.what();
        }
    }
}
