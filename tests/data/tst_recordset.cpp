// Dynasets: finds, moves, counts, edits, additions and deletions as the forms
// run them, on a small order file.
#include <gtest/gtest.h>

#include <functional>

#include "data/DataControl.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Jet.h"
#include "data/Recordset.h"
#include "tests/data/OrderFile.h"

#include <QFile>

#include <sqlite3.h>

namespace {

// The values of field at every record a FindFirst/FindNext walk visits.
QStringList findWalk(Recordset& rs, const QString& condition, const QString& field) {
    QStringList found;
    // FindNext starts after the current record, so the loop moves forward from match to match. A
    // failed find leaves the current record alone, so after the walk the recordset still stands on
    // the last match.
    for (rs.FindFirst(condition); !rs.NoMatch(); rs.FindNext(condition)) {
        found << rs.Fields(field).text();
    }
    return found;
}

// Four of the five order lines in the file: item 7 of SMIJ01-01, item 7 of SMIJ01-02, then items
// 12 and 112 of SMIJ01-01. Many tests below count on this order and on the first item 7 being
// current when the recordset opens.
const QString smithLines =
    QStringLiteral("SELECT * from ordb where [customer_number] = 'SMIJ01' ORDER BY item_number");

}  // namespace

// Pairs a record source with a condition and checks which records a find walk visits, and in what
// order. Comparisons ignore case ('smij01' finds SMIJ01), LIKE takes * as its wildcard, and item
// numbers sort as numbers: 7, 12, 112, where text order would put 112 before 12. The last two rows
// expect an empty walk, one with no match and one over a source with no records, and neither is an
// error.
TEST(Recordset, FindWalks) {
    const struct {
        const char* source;
        QString condition;
        // Read at each match, so expected holds one value per visited record, in the order of the
        // walk.
        const char* field;
        QStringList expected;
    } cases[] = {
        // whole tables: answered by one query on the table
        {"cidb", "[customer_number] = 'smij01'", "customer_number", {"SMIJ01"}},
        {"SELECT * from cidb ORDER BY customer_number",
         "[city] = 'Boston'",
         "customer_number",
         {"DOEJ01", "SMIJ01"}},
        {"SELECT * from cidb ORDER BY customer_number",
         "last_name LIKE '*smith*'",
         "customer_number",
         {"SMIA01", "SMIJ01"}},
        {"indb", "item_number LIKE '*12*'", "item_number", {"12", "112"}},
        // part of a table: each record of the part is tested
        {"SELECT * from cidb where [customer_number] LIKE '*SMI*' ORDER BY customer_number",
         "[last_name] LIKE '*SMITH*'",
         "customer_number",
         {"SMIA01", "SMIJ01"}},
        {"SELECT * from ordb where [customer_number] = 'SMIJ01' ORDER BY item_number",
         "order_number = 'SMIJ01-01'",
         "item_number",
         {"7", "12", "112"}},
        {"SELECT * from ordb where customer_number = 'SMIJ01' ORDER BY item_number DESC",
         "[order_number] = 'SMIJ01-01' AND item_number > 7",
         "item_number",
         {"112", "12"}},
        {"SELECT * from ordb where customer_number LIKE '*'",
         "item_number = 7",
         "order_number",
         {"SMIJ01-01", "SMIJ01-02"}},
        {"SELECT * from cidb where city = 'cork'",
         "last_name = " + quoteText("O'Neil"),
         "customer_number",
         {"ONEP01"}},
        {"SELECT * from cidb where city LIKE 'B*'",
         "first_name LIKE 'J*' AND last_name = 'DOE'",
         "customer_number",
         {"DOEJ01"}},
        {"cidb", "[customer_number] = 'NOPE'", "customer_number", {}},
        {"SELECT * from cidb where city = 'PARIS'", "[customer_number] LIKE '*'", "city", {}},
    };
    OrderFile file;
    const auto db = file.open();
    for (const auto& c : cases) {
        const auto rs = db->OpenRecordset(QString::fromUtf8(c.source));
        EXPECT_EQ(findWalk(*rs, c.condition, c.field), c.expected)
            << c.source << " / " << c.condition.toStdString();
    }
}

// A text holding "%" and a digit reaches SQLite as it stands, in a find over a whole table
// (one query) and over part of one (record by record), and in an error that quotes it.
TEST(Recordset, TextsWithAPercentAndADigitAreTakenAsTheyStand) {
    // Chosen so that one marker swapped for another text would show: %1XJ01 and %3XJ01 differ only
    // in the digit, %2%1 holds two markers, and 1% has its digit on the wrong side for a marker.
    const QStringList numbers = {"%1XJ01", "%3XJ01", "%2%1", "%9", "1%"};
    OrderFile file;
    const auto db = file.open();
    for (const QString& number : numbers) {
        // The shared last name lets the second source below pick out just these five, while cidb
        // holds them beside the file's own four customers.
        db->execute("INSERT INTO cidb (customer_number, last_name) VALUES (" + quoteText(number) +
                    ", 'CENT')");
    }
    for (const char* source : {"cidb", "SELECT * from cidb where last_name = 'CENT'"}) {
        const auto rs = db->OpenRecordset(source);
        for (const QString& number : numbers) {
            // Exactly one match is expected. A number altered on its way into the query would find
            // nothing, or a neighbour in the list.
            EXPECT_EQ(findWalk(*rs, fieldIs("customer_number", number), "customer_number"),
                      QStringList{number})
                << source << " / " << number.toStdString();
        }
    }
    const auto lines = db->OpenRecordset(smithLines);
    lines->Edit();
    try {
        // The refused text is quoted in the message together with the field's name. With chained
        // QString::arg calls, a marker inside the quoted text would be filled by a later argument,
        // so the check compares the start of the message literally.
        lines->Collect("status", "%1 and %3 %2");
        ADD_FAILURE() << "an eleven-character status was taken";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith("\"%1 and %3 %2\" is too long for the field status"))
            << e.message().toStdString();
    }
}

// Forms go on showing the current record after a search that found nothing, so a failed find may
// set NoMatch but must not move.
TEST(Recordset, FailedFindKeepsTheCurrentRecord) {
    OrderFile file;
    const auto rs = file.open()->OpenRecordset(smithLines);
    rs->FindFirst("item_number = 12");
    ASSERT_FALSE(rs->NoMatch());
    const QString order = rs->Fields("order_number").text();

    // Item 12 occurs once in these lines and the search starts behind the current record, so there
    // is nothing left to find.
    rs->FindNext("item_number = 12");
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_EQ(rs->Fields("item_number").text(), "12");
    EXPECT_EQ(rs->Fields("order_number").text(), order);

    rs->FindFirst("item_number = 999");
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_EQ(rs->Fields("item_number").text(), "12");

    // NoMatch tells of the latest find only; a successful one clears it.
    rs->FindFirst("item_number = 7");
    EXPECT_FALSE(rs->NoMatch());
}

// Walks off both ends. BOF and EOF are positions beside the records: one step back in returns to
// the nearest record, while reading a field there or stepping further out throws.
TEST(Recordset, MovesAndCounts) {
    OrderFile file;
    const auto db = file.open();
    const auto rs = db->OpenRecordset(smithLines);
    // The full count is there before any move to the last record.
    EXPECT_EQ(rs->RecordCount(), 4);
    EXPECT_FALSE(rs->IsBOF());
    EXPECT_EQ(rs->Fields("item_number").text(), "7");  // the first record is current

    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), 4);
    EXPECT_EQ(rs->Fields("item_number").text(), "112");
    rs->MoveNext();
    EXPECT_TRUE(rs->IsEOF());
    EXPECT_THROW(rs->Fields("item_number"), DbError);
    // The move that reached EOF was allowed; a second one from EOF is the error. Loops must
    // therefore test IsEOF before each MoveNext.
    EXPECT_THROW(rs->MoveNext(), DbError);
    rs->MovePrevious();
    EXPECT_EQ(rs->Fields("item_number").text(), "112");
    rs->MoveFirst();
    rs->MovePrevious();
    EXPECT_TRUE(rs->IsBOF());
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("item_number").text(), "7");
    EXPECT_EQ(fieldColumn(*rs, "item_number"), QStringList({"7", "7", "12", "112"}));

    // A source without records is at BOF and EOF at once. MoveFirst and MoveLast are harmless
    // there, but there is no record to read.
    const auto none = db->OpenRecordset("SELECT * from ordb where order_number = 'NONE'");
    EXPECT_EQ(none->RecordCount(), 0);
    EXPECT_TRUE(none->IsBOF());
    EXPECT_TRUE(none->IsEOF());
    none->MoveFirst();  // nothing happens
    none->MoveLast();
    EXPECT_TRUE(none->IsEOF());
    EXPECT_THROW(none->Fields("order_number"), DbError);
}

// Names match in any case, in the source as well as in later calls, and FieldNames gives them in
// the order of the field list but in the table's own spelling: phone_number comes back as
// PHONE_NUMBER.
TEST(Recordset, FieldListNamesIgnoreCase) {
    OrderFile file;
    const auto rs = file.open()->OpenRecordset(
        "SELECT customer_number, first_name, [LAST_NAME], phone_number from CIDB "
        "where [customer_number] LIKE '*SMI*' ORDER BY customer_number");
    EXPECT_EQ(rs->FieldNames(),
              QStringList({"customer_number", "first_name", "last_name", "PHONE_NUMBER"}));
    EXPECT_EQ(rs->Fields("Last_Name").text(), "SMITHERS");
    EXPECT_TRUE(rs->Fields("PHONE_NUMBER").isNull());
    EXPECT_TRUE(rs->HasField("phone_number"));
    // The table has a city, but the field list leaves it out, and a recordset knows only the
    // fields it selected.
    EXPECT_FALSE(rs->HasField("city"));
    EXPECT_THROW(rs->Fields("city"), DbError);
    // Collect without Edit throws as well, so the edit must be open for the next line to prove
    // that the missing field is what is refused.
    rs->Edit();
    EXPECT_THROW(rs->Collect("city", "X"), DbError);
}

// The order of calls for a change is Edit, Collect, then Update or CancelUpdate. Between them
// Fields reads the buffer, and nothing reaches the record until Update.
TEST(Recordset, EditUpdateAndCancel) {
    OrderFile file;
    // The database handle from open() is not kept here, so the recordset is what holds the file
    // open until it is reset below.
    auto rs = file.open()->OpenRecordset("SELECT * from cidb ORDER BY customer_number");
    EXPECT_THROW(rs->Collect("city", "X"), DbError);  // no Edit yet
    EXPECT_THROW(rs->Update(), DbError);

    rs->FindFirst("customer_number = 'SMIJ01'");
    rs->Edit();
    rs->Collect("city", "SALEM");
    EXPECT_EQ(rs->Fields("city").text(), "SALEM");  // the edit buffer
    rs->CancelUpdate();
    EXPECT_EQ(rs->Fields("city").text(), "BOSTON");

    rs->Edit();
    rs->Collect("CITY", "SALEM");
    rs->Collect("zip_code", 1234);
    rs->Update();
    EXPECT_EQ(rs->Fields("city").text(), "SALEM");
    EXPECT_EQ(rs->Fields("customer_number").text(), "SMIJ01");
    rs.reset();  // lets go of the file
    // In SQL, joining text with NULL gives NULL. The three other customers have no zip code and so
    // come back as null strings, which also shows that the update touched one record.
    EXPECT_EQ(rawColumn(file.path(), "SELECT city || '/' || zip_code FROM cidb ORDER BY rowid"),
              QStringList({"SALEM/1234"}) << QString() << QString() << QString());
}

// A new record goes behind the existing ones whatever the ORDER BY says: item 1 would sort first
// but is walked last, after 112. Only opening the source anew could sort it in.
TEST(Recordset, AddedRecordJoinsTheEnd) {
    OrderFile file;
    const auto rs = file.open()->OpenRecordset(smithLines);
    rs->FindFirst("item_number = 12");
    ASSERT_EQ(rs->RecordCount(), 4);
    rs->FindFirst("order_number = 'SMIJ01-03'");  // kept, and must learn of the new line
    ASSERT_TRUE(rs->NoMatch());

    rs->AddNew();
    rs->Collect("order_number", "SMIJ01-03");
    rs->Collect("customer_number", "SMIJ01");
    rs->Collect("item_number", 1);
    EXPECT_EQ(rs->Fields("item_number").text(), "1");
    // A field not yet collected reads as null in the buffer of a new record; it does not show the
    // value of the record that was current before.
    EXPECT_TRUE(rs->Fields("quantity").isNull());
    rs->Update();

    EXPECT_EQ(rs->RecordCount(), 5);
    // Update after AddNew goes back to the record that was current before, so reaching the new one
    // takes a find or a move.
    EXPECT_EQ(rs->Fields("item_number").text(), "12");  // current again
    EXPECT_EQ(fieldColumn(*rs, "item_number"), QStringList({"7", "7", "12", "112", "1"}));
    rs->FindFirst("order_number = 'SMIJ01-03'");
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Fields("item_number").text(), "1");
}

// The checkout stores its totals this way into every line of an order.
TEST(Recordset, EditEveryFoundRecord) {
    // Updating the current record must not disturb the walk: FindNext goes on from the edited
    // record, and the three lines of SMIJ01-01 are each met once.
    OrderFile file;
    auto rs = file.open()->OpenRecordset(smithLines);
    const QString criterion = "order_number = 'SMIJ01-01'";
    int edited = 0;
    for (rs->FindFirst(criterion); !rs->NoMatch(); rs->FindNext(criterion)) {
        rs->Edit();
        rs->Collect("tax", "$ 1.00");
        rs->Update();
        ++edited;
    }
    EXPECT_EQ(edited, 3);
    EXPECT_EQ(rs->RecordCount(), 4);
    // The second value is empty because the second item 7 belongs to SMIJ01-02, which the
    // criterion passes over.
    EXPECT_EQ(fieldColumn(*rs, "tax"), QStringList({"$ 1.00", "", "$ 1.00", "$ 1.00"}));

    // A condition on the field being changed: the record drops out once edited.
    const QString unset = "tax IS NULL";
    // After the loop only the line of SMIJ01-02 has no tax. Once it gets one, the same condition
    // must be tested afresh, since a result kept from this find would still name that line.
    rs->FindFirst(unset);
    EXPECT_EQ(rs->Fields("order_number").text(), "SMIJ01-02");
    rs->Edit();
    rs->Collect("tax", "$ 2.00");
    rs->Update();
    rs->FindFirst(unset);
    EXPECT_TRUE(rs->NoMatch());

    rs.reset();  // lets go of the file
    EXPECT_EQ(rawColumn(file.path(),
                        "SELECT order_number || ':' || ifnull(tax, '-') FROM ordb "
                        "ORDER BY rowid"),
              QStringList({"SMIJ01-01:$ 1.00", "SMIJ01-01:$ 1.00", "DOEJ01-01:-",
                           "SMIJ01-01:$ 1.00", "SMIJ01-02:$ 2.00"}));
}

// Cancelling an order removes its lines so: find, delete, back to the first.
TEST(Recordset, DeleteEveryFoundRecord) {
    OrderFile file;
    auto rs = file.open()->OpenRecordset(smithLines);
    const QString criterion = "order_number = " + quoteText("SMIJ01-01");
    for (rs->FindFirst(criterion); !rs->NoMatch(); rs->FindFirst(criterion)) {
        // The deleted record stays current but can no longer be read, so a move or a find must
        // follow before any field is used.
        rs->Delete();
        EXPECT_THROW(rs->Fields("item_number"), DbError);
        // Puts the walk back on a live record. When the next find fails it keeps that one current,
        // which is why SMIJ01-02 can be read after the loop.
        rs->MoveFirst();
    }
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields("order_number").text(), "SMIJ01-02");

    rs->Delete();
    EXPECT_EQ(rs->RecordCount(), 0);
    rs->MoveFirst();  // nothing happens on an empty recordset
    EXPECT_TRUE(rs->IsBOF() && rs->IsEOF());
    // With the last record gone there is no current record left to delete.
    EXPECT_THROW(rs->Delete(), DbError);
    rs.reset();  // lets go of the file
    EXPECT_EQ(rawColumn(file.path(), "SELECT order_number FROM ordb ORDER BY rowid"),
              QStringList({"DOEJ01-01"}));
}

// A kept find must not miss what another recordset of the program wrote.
TEST(Recordset, FindSeesWritesThroughOtherRecordsets) {
    OrderFile file;
    const auto db = file.open();
    const auto lines = db->OpenRecordset(smithLines);
    const auto all = db->OpenRecordset("ordb");
    const QString shipped = "status LIKE '*SHIPPED*'";
    // Both recordsets look for the status before it is written, so each has a failed find that
    // could be kept. One covers part of the table and the other the whole of it, which are
    // answered in different ways.
    lines->FindFirst(shipped);
    all->FindFirst(shipped);
    ASSERT_TRUE(lines->NoMatch());

    const auto other = db->OpenRecordset("SELECT * from ordb where item_number = 112");
    // No find is needed first: the opened recordset stands on its first record, the line of item
    // 112.
    other->Edit();
    other->Collect("status", "SHIPPED");
    other->Update();
    lines->FindFirst(shipped);
    all->FindFirst(shipped);
    ASSERT_FALSE(lines->NoMatch());
    ASSERT_FALSE(all->NoMatch());
    EXPECT_EQ(lines->Fields("item_number").text(), "112");
    EXPECT_EQ(all->Fields("item_number").text(), "112");

    // SQL run directly goes past the recordsets altogether, and the next find must still notice
    // it.
    db->execute("DELETE FROM ordb WHERE item_number = 112");
    lines->FindFirst(shipped);
    EXPECT_TRUE(lines->NoMatch());
    EXPECT_THROW(lines->Fields("item_number"), DbError);  // still current, but gone
}

// setRecordset shares the object itself, not a copy: the current record, the edit buffer and the
// results of finds are common to both controls, until one of them is refreshed and gets a
// recordset of its own.
TEST(Recordset, SharedThroughDataControls) {
    OrderFile file;
    DataControl ordata("ordata");
    ordata.DatabaseName = file.path();
    ordata.RecordSource = smithLines;
    ordata.Refresh();
    DataControl search("SearchData");
    search.setRecordset(ordata.recordset());
    ASSERT_EQ(search.recordset(), ordata.recordset());

    search.recordset()->FindFirst("item_number = 112");
    EXPECT_EQ(ordata.recordset()->Fields("item_number").text(), "112");
    search.recordset()->Edit();
    ordata.recordset()->Collect("quantity", 5);  // one edit buffer
    search.recordset()->Update();
    EXPECT_EQ(ordata.recordset()->Fields("quantity").text(), "5");

    // Refresh builds a new recordset and leaves the old one untouched. The control that shares the
    // old one keeps it, with its current record still at item 112.
    const auto old = ordata.recordset();
    ordata.RecordSource = "SELECT * from ordb where item_number = 12";
    ordata.Refresh();
    EXPECT_NE(ordata.recordset(), old);
    EXPECT_EQ(search.recordset(), old);
    EXPECT_EQ(search.recordset()->Fields("item_number").text(), "112");

    // Refreshed with its own source, SearchData runs on the database it was given.
    search.RecordSource = "SELECT * from cidb where customer_number = 'DOEJ01'";
    search.Refresh();
    EXPECT_EQ(search.recordset()->Fields("last_name").text(), "DOE");
    // No DatabaseName was set on this control, so its database can only have come from the
    // recordset it was handed.
    EXPECT_EQ(search.recordset()->database(), old->database());
}

// Status behaves as a fixed field of ten characters: PENDING gains three spaces, TEN LETTER fits
// exactly and eleven characters are refused. The padding happens in Collect, so the buffer shows
// it before Update.
TEST(Recordset, StatusIsPaddedToTen) {
    OrderFile file;
    auto rs = file.open()->OpenRecordset(smithLines);
    rs->Edit();
    rs->Collect("status", "PENDING");
    EXPECT_EQ(rs->Fields("status").text(), "PENDING   ");
    rs->Update();
    EXPECT_EQ(rs->Fields("status").text(), "PENDING   ");
    rs->MoveNext();
    rs->Edit();
    rs->Collect("status", "SHIPPED");
    rs->Update();
    // The stored text is "SHIPPED" and three spaces, so the pattern needs its trailing * to match.
    rs->FindFirst("status LIKE '*SHIPPED*'");
    EXPECT_FALSE(rs->NoMatch());

    rs->Edit();
    EXPECT_THROW(rs->Collect("status", "NOT SHIPPED"), DbError);  // eleven characters
    // The refused value leaves the edit open, so another can be collected without calling Edit
    // again.
    rs->Collect("status", "TEN LETTER");
    rs->Update();
    rs->MoveNext();
    rs->Edit();
    rs->Collect("status", -1);  // a number is stored as it is
    rs->Update();
    rs.reset();  // lets go of the file
    // The brackets make the padding visible. The rows come by rowid, not by item number, so the -1
    // written last, on item 12, is listed second.
    EXPECT_EQ(rawColumn(file.path(),
                        "SELECT '[' || status || ']' FROM ordb WHERE status "
                        "NOT NULL ORDER BY rowid"),
              QStringList({"[PENDING   ]", "[-1]", "[TEN LETTER]"}));
}

// The marker -1 must survive in text and number fields alike and read back as "-1", without
// padding in status or a decimal part elsewhere.
TEST(Recordset, NotSetMarkerInEveryOrderField) {
    OrderFile file;
    {
        const auto rs = file.open()->OpenRecordset("ordb");
        rs->AddNew();
        for (const QString& field : rs->FieldNames()) {
            rs->Collect(field, -1);
        }
        rs->Update();
    }
    // Opened anew once the first recordset is gone, so the values come from the file and not from
    // a buffer.
    const auto rs = file.open()->OpenRecordset("SELECT * from ordb where item_number = -1");
    ASSERT_EQ(rs->RecordCount(), 1);
    // Guards the loop below, which would prove little if the recordset gave fewer fields than the
    // table has.
    ASSERT_EQ(rs->FieldNames().size(), 25);
    for (const QString& field : rs->FieldNames()) {
        EXPECT_EQ(rs->Fields(field).text(), "-1") << field.toStdString();
    }
}

// A condition is refused as a whole before anything moves. In the first case the text literal ends
// after O, leaving NEIL' behind it; quoteText exists for such names.
TEST(Recordset, MalformedConditionsAreErrors) {
    OrderFile file;
    const auto rs = file.open()->OpenRecordset(smithLines);
    // Stands on item 112 because two of the conditions would lead to item 7 if part of them were
    // run, and the check after each case would then show the move.
    rs->MoveLast();
    const struct {
        const char* condition;
        const char* reason;
    } cases[] = {
        {"last_name = 'O'NEIL'", "syntax error"},
        {"last_name LIKE '[abc'", "[ without ]"},
        {"last_name LIKE '[z-a]'", "backwards"},
        {"no_such_field = 1", "no such column"},
        {"item_number = 7; DELETE FROM ordb", "syntax error"},
        {"", "syntax error"},
        // Would mean another thing inside the engine's own query than alone.
        {"?1", "parameter"},
        {"[item_number] = @item", "parameter"},
        {"0) OR (item_number = 7", ") without its ("},
    };
    for (const auto& c : cases) {
        try {
            rs->FindFirst(c.condition);
            ADD_FAILURE() << "no error for " << c.condition;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(c.reason)) << e.what();
        }
        EXPECT_EQ(rs->Fields("item_number").text(), "112") << c.condition;
    }
    // Still four lines: the DELETE behind the semicolon was not run.
    EXPECT_EQ(rs->RecordCount(), 4);
}

// A source must name one existing table without an alias and select plain fields of it, since
// edits and deletions go back to the table by each row's key. Anything else fails when it is
// opened, not at the first move or write.
TEST(Recordset, UnusableRecordSourcesAreErrors) {
    OrderFile file;
    const auto db = file.open();
    const struct {
        const char* source;
        const char* reason;
    } cases[] = {
        {"nodb", "no table nodb"},
        {"SELECT * from nodb", "no table nodb"},
        {"SELECT city, nofield from cidb", "no field nofield"},
        {"SELECT * from cidb, ordb", "one table"},
        // a table named twice over leaves the rows' keys ambiguous
        {"SELECT * FROM cidb p, ordb", "one table"},
        {"SELECT * FROM cidb AS p JOIN ordb ON p.customer_number = ordb.customer_number",
         "one table"},
        {"SELECT * from cidb LEFT OUTER JOIN ordb USING (customer_number)", "one table"},
        {"SELECT * from cidb c where c.city = 'BOSTON'", "another name (c)"},
        {"SELECT p.* FROM cidb AS p ORDER BY p.customer_number", "another name (p)"},
        {"SELECT count(*) from cidb", "only fields"},
        {"SELECT * from cidb where last_name LIKE '[a'", "[ without ]"},
        {"SELECT * from cidb where", "incomplete input"},
        {"SELECT * from [cidb", "without its closing ]"},
        {"", "no table"},
    };
    for (const auto& c : cases) {
        try {
            db->OpenRecordset(c.source);
            ADD_FAILURE() << "no error for " << c.source;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(c.reason)) << e.what();
        }
    }
}

// The table's own name in front of a field is no alias.
TEST(Recordset, FieldsNamedWithTheirTableAreNoAlias) {
    OrderFile file;
    const auto rs =
        file.open()->OpenRecordset("SELECT cidb.city from cidb where cidb.city = 'CORK'");
    EXPECT_EQ(rs->Fields("city").text(), "CORK");
}

// ReadOnly bars writing through this control's recordset, not reading, and it does not bind other
// controls on the same file.
TEST(Recordset, ReadOnlyDataControlRefusesWrites) {
    OrderFile file;
    {
        DataControl status("SearchData");
        status.DatabaseName = file.path();
        status.RecordSource = smithLines;
        status.ReadOnly = true;
        status.Refresh();
        Recordset& lines = *status.recordset();
        EXPECT_EQ(lines.Fields("item_number").text(), "7");
        const struct {
            const char* what;
            std::function<void()> write;
        } writes[] = {
            {"AddNew", [&] { lines.AddNew(); }},
            {"Edit", [&] { lines.Edit(); }},
            {"Delete", [&] { lines.Delete(); }},
        };
        // AddNew and Edit are refused at once, before any value is collected, so a form learns of
        // it before the user's input is taken.
        for (const auto& w : writes) {
            try {
                w.write();
                ADD_FAILURE() << w.what << " through a read-only control";
            } catch (const DbError& e) {
                EXPECT_TRUE(e.message().contains("read-only")) << e.what();
            }
        }
        EXPECT_THROW(lines.Collect("quantity", 9), DbError);  // no buffer was started
        EXPECT_EQ(lines.RecordCount(), 4);

        // A writable control on the same file still writes.
        DataControl ordata("ordata");
        ordata.DatabaseName = file.path();
        ordata.RecordSource = smithLines;
        ordata.Refresh();
        ordata.recordset()->Edit();
        ordata.recordset()->Collect("quantity", 9);
        ordata.recordset()->Update();
        // The read-only recordset stands on the same line and shows the new quantity without a
        // refresh or a move.
        EXPECT_EQ(lines.Fields("quantity").text(), "9");
        // Puts the first quantity back, so that the check of the file below can compare it with
        // its initial contents.
        ordata.recordset()->Edit();
        ordata.recordset()->Collect("quantity", 2);
        ordata.recordset()->Update();
    }
    // Read after the block has ended and both controls are gone.
    EXPECT_EQ(rawColumn(file.path(), "SELECT quantity FROM ordb ORDER BY rowid"),
              QStringList({"1", "2", "1", "3", "1"}));
}

// Another program may put a trigger into the file while it is held. A write it drops, or
// one that changes other records with it, is refused and undone with all it did, also
// outside a transaction; a record another program deleted first is no refusal.
TEST(Recordset, AWriteThatChangesOtherThanItsRecordIsRefusedAndUndone) {
    const auto editCity = [](Recordset& rs, const QString&) {
        rs.Edit();
        rs.Collect("city", "SALEM");
        rs.Update();
    };
    const auto addCustomer = [](Recordset& rs, const QString&) {
        rs.AddNew();
        rs.Collect("customer_number", "NEWC01");
        rs.Update();
    };
    const auto remove = [](Recordset& rs, const QString&) { rs.Delete(); };
    // Deletes through a separate SQLite connection, which is closed again before the recordset
    // acts. The recordset had DOEJ01 as its current record already, so its own deletion then finds
    // no row, just as with a dropped one; but here the record is really gone, which is what was
    // wanted.
    const auto removeDeleted = [](Recordset& rs, const QString& path) {
        sqlite3* other = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &other);
        sqlite3_exec(other, "DELETE FROM cidb WHERE customer_number = 'DOEJ01'", nullptr, nullptr,
                     nullptr);
        sqlite3_close(other);
        rs.Delete();  // DOEJ01, the first
    };
    // RAISE(IGNORE) skips the row without an SQLite error, so a dropped write shows only in the
    // number of records changed. The count takes in what triggers do: one customer added or edited
    // plus the five order lines makes the 6 in the messages.
    const struct {
        const char* name;
        const char* trigger;
        std::function<void(Recordset&, const QString& path)> write;
        const char* refusal;  // empty: the write succeeds
    } cases[] = {
        {"an edit dropped", "BEFORE UPDATE ON cidb BEGIN SELECT RAISE(IGNORE); END", editCity,
         "was not stored"},
        {"a deletion dropped", "BEFORE DELETE ON cidb BEGIN SELECT RAISE(IGNORE); END", remove,
         "was not deleted"},
        {"an addition that changes order lines",
         "AFTER INSERT ON cidb BEGIN UPDATE ordb SET quantity = 0; END", addCustomer,
         "changed 6 records where it meant one"},
        {"an edit that deletes order lines", "AFTER UPDATE ON cidb BEGIN DELETE FROM ordb; END",
         editCity, "changed 6 records where it meant one"},
        {"a record another program deleted first", nullptr, removeDeleted, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OrderFile file;
        const auto db = file.open();
        if (c.trigger) {
            db->execute(QStringLiteral("CREATE TRIGGER hostile ") + c.trigger);
        }
        // Both tables are compared, as the triggers on cidb reach into ordb. The ifnull keeps a
        // customer without a city in the list, where joining with NULL would lose the number too.
        const auto tables = [&] {
            return rawColumn(file.path(),
                             "SELECT customer_number || '/' || ifnull(city, '') "
                             "FROM cidb ORDER BY rowid") +
                   rawColumn(file.path(),
                             "SELECT order_number || '/' || quantity FROM ordb "
                             "ORDER BY rowid");
        };
        const QStringList before = tables();
        // Sorted by customer number, DOEJ01 comes first and is the current record that the edits
        // and deletions act on.
        const auto customers = db->OpenRecordset("SELECT * FROM cidb ORDER BY customer_number");
        try {
            c.write(*customers, file.path());
            // Reached only when the write went through, which is right just for the case that
            // names no refusal.
            EXPECT_STREQ(c.refusal, "") << "no refusal";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(c.refusal)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("trigger")) << e.message().toStdString();
            // The trigger's work on the order lines must be gone along with the write itself,
            // although no transaction was begun by the caller.
            EXPECT_EQ(tables(), before);
        }
        // Holds after success and refusal alike: whatever was opened to make the write undoable
        // must be closed again, or later writes would fall into it.
        EXPECT_FALSE(db->inTransaction());
    }
}
