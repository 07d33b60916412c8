// Dynasets over more records than one page of keys or one batch of rows: walks
// that cross the pages, and writes through other recordsets while a walk is
// under way.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Recordset.h"
#include "data/Transaction.h"
#include "tests/data/OrderFile.h"

namespace {

// The small order file and 700 lines of one account, each line known by its
// confirmation number (the small file's lines carry 10001 to 10005).
class BulkFile : public OrderFile {
public:
    BulkFile() {
        const auto db = open(Database::Access::Shared);
        db->execute(QStringLiteral(R"sql(
UPDATE ordb SET confirmation_number = 10000 + rowid;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 700)
INSERT INTO ordb (order_number, customer_number, item_number, quantity, confirmation_number)
  SELECT printf('BULK01-%02d', i % 40), 'BULK01', i, i % 7, i FROM n;
)sql"));
    }
};

const QString kBulkLines =
    QStringLiteral("SELECT * from ordb where customer_number = 'BULK01' ORDER BY item_number");

QStringList walkForwards(Recordset& rs, const QString& field) {
    QStringList seen;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        seen << rs.Fields(field).text();
    }
    return seen;
}

QStringList walkBackwards(Recordset& rs, const QString& field) {
    QStringList seen;
    rs.MoveLast();
    rs.MoveNext();
    for (rs.MovePrevious(); !rs.IsBOF(); rs.MovePrevious()) {
        seen.prepend(rs.Fields(field).text());
    }
    return seen;
}

QStringList findWalk(Recordset& rs, const QString& condition, const QString& field) {
    QStringList found;
    for (rs.FindFirst(condition); !rs.NoMatch(); rs.FindNext(condition)) {
        found << rs.Fields(field).text();
    }
    return found;
}

void setField(Recordset& rs, const QString& condition, const QString& field, const Value& value) {
    rs.FindFirst(condition);
    ASSERT_FALSE(rs.NoMatch()) << condition.toStdString();
    rs.Edit();
    rs.Collect(field, value);
    rs.Update();
}

}  // namespace

TEST(Paging, WalksAcrossPagesSeeEveryRecordOnceInOrder) {
    const struct {
        const char* source;
        const char* order;  // the same rows as the stock tool lists them
    } cases[] = {
        {"ordb", "rowid"},
        {"SELECT * from ordb where customer_number = 'BULK01' ORDER BY item_number DESC",
         "item_number DESC"},
        {"SELECT confirmation_number, quantity from ordb ORDER BY order_number, item_number",
         "order_number, item_number"},
    };
    for (const auto& c : cases) {
        BulkFile file;
        const QString where = QString(c.source).contains("BULK01")
                                  ? QStringLiteral("WHERE customer_number = 'BULK01' ")
                                  : QString();
        const QString raw = "SELECT confirmation_number FROM ordb " + where + "ORDER BY " + c.order;
        const QStringList all = rawColumn(file.path(), raw);
        const QStringList threes =
            rawColumn(file.path(), "SELECT confirmation_number FROM ordb " +
                                       (where.isEmpty() ? "WHERE " : where + "AND ") +
                                       "quantity = 3 ORDER BY " + c.order);
        ASSERT_GT(all.size(), 600);

        const auto db = file.open();
        const auto fresh = db->OpenRecordset(c.source);
        EXPECT_EQ(fresh->RecordCount(), all.size()) << c.source;  // before any move
        const auto rs = db->OpenRecordset(c.source);
        EXPECT_EQ(walkForwards(*rs, "confirmation_number"), all) << c.source;
        EXPECT_EQ(findWalk(*rs, "quantity = 3", "confirmation_number"), threes) << c.source;
        const auto last = db->OpenRecordset(c.source);
        last->MoveLast();
        EXPECT_EQ(last->RecordCount(), all.size()) << c.source;
        EXPECT_EQ(last->Fields("confirmation_number").text(), all.last()) << c.source;
        EXPECT_EQ(walkBackwards(*last, "confirmation_number"), all) << c.source;
    }
}

// Over part of a table each record is tested as the walk reaches it; over the whole
// table the few rows that meet the condition are asked at once: a write must reach both.
TEST(Paging, WritesThroughAnotherRecordsetReachFindsAndRowsOfThisOne) {
    for (const QString& source :
         {kBulkLines, QStringLiteral("SELECT * from ordb ORDER BY item_number")}) {
        SCOPED_TRACE(source.toStdString());
        BulkFile file;
        const auto db = file.open();
        db->execute(
            "UPDATE ordb SET location = 'PICKED' WHERE customer_number = 'BULK01' AND "
            "item_number % 100 = 0");
        const auto lines = db->OpenRecordset(source);
        const auto other = db->OpenRecordset("SELECT * from ordb where customer_number = 'BULK01'");
        const QString picked = "location = 'PICKED'";
        QStringList found;
        for (lines->FindFirst(picked); !lines->NoMatch(); lines->FindNext(picked)) {
            found << lines->Fields("item_number").text();
            if (found.size() == 1) {
                EXPECT_EQ(lines->Fields("quantity").text(), "2");
                setField(*other, "item_number = 100", "quantity", 9);  // the record shown
                EXPECT_EQ(lines->Fields("quantity").text(), "9");
                setField(*other, "item_number = 50", "location", "PICKED");   // behind
                setField(*other, "item_number = 120", "location", "PICKED");  // ahead, tested
                setField(*other, "item_number = 450", "location", "PICKED");  // ahead, not yet
                setField(*other, "item_number = 500", "location", Value());   // no longer
            }
        }
        EXPECT_EQ(found, QStringList({"100", "120", "200", "300", "400", "450", "600", "700"}));
    }
}

TEST(Paging, RecordsAddedMovedOrRemovedMidWalkAreVisitedAtMostOnce) {
    BulkFile file;
    const auto db = file.open();
    // In the order of an index, so the key query is still reading the table.
    const auto lines = db->OpenRecordset("SELECT * from ordb ORDER BY order_number");
    const auto other = db->OpenRecordset("ordb");
    std::multiset<QString> visited;
    QString last;
    int step = 0;
    for (lines->MoveFirst(); !lines->IsEOF(); lines->MoveNext(), ++step) {
        last = lines->Fields("confirmation_number").text();
        visited.insert(last);
        if (step == 10) {
            setField(*other, "confirmation_number = " + last, "order_number", "ZZZZ01-01");
            other->FindFirst("confirmation_number = 599");
            other->Delete();
            other->AddNew();
            other->Collect("order_number", "ZZZZ02-01");
            other->Collect("confirmation_number", 9001);
            other->Update();
            lines->AddNew();
            lines->Collect("order_number", "AAAA01-01");  // first by order, yet added last
            lines->Collect("confirmation_number", 9002);
            lines->Update();
        }
    }
    for (const QString& number : visited) {
        EXPECT_EQ(visited.count(number), 1u) << number.toStdString();
    }
    EXPECT_EQ(visited.count("599"), 0u);
    EXPECT_EQ(last, "9002");
    EXPECT_EQ(lines->RecordCount(), std::int64_t(visited.size()));
}

TEST(Paging, TransactionsWhileKeysAreStillComing) {
    BulkFile file;
    const QStringList all = rawColumn(file.path(), "SELECT confirmation_number FROM ordb");
    const auto db = file.open();
    const auto lines = db->OpenRecordset("ordb");
    const auto other = db->OpenRecordset(kBulkLines);
    for (int i = 0; i < 5; ++i) {
        lines->MoveNext();
    }
    {
        Transaction t(*db);
        lines->Edit();
        lines->Collect("quantity", 77);
        lines->Update();
        setField(*other, "item_number = 650", "quantity", 77);
    }
    {
        Transaction t(*db);
        setField(*other, "item_number = 651", "status", "PACKED");
        t.commit();
    }
    QStringList seen;
    for (; !lines->IsEOF(); lines->MoveNext()) {
        seen << lines->Fields("confirmation_number").text();
        EXPECT_NE(lines->Fields("quantity").text(), "77");
    }
    EXPECT_EQ(seen, all.mid(5));
    lines->FindFirst("status LIKE 'PACKED*'");  // read back padded
    ASSERT_FALSE(lines->NoMatch());
    EXPECT_EQ(lines->Fields("item_number").text(), "651");
}

// Once every key has come, a walk from the first record reads most of a table in one
// pass: every field of every record must read as a walk by key reads it, in order.
TEST(Paging, AWalkAfterMoveLastReadsWhatAWalkByKeyReads) {
    BulkFile file;
    const auto db = file.open();
    db->execute(QString::fromUtf8(
        "UPDATE ordb SET unit_price = 12.5, last_name = 'J\xc3\x96RG \xf0\x9f\x98\x80' "
        "WHERE rowid % 3 = 0;"
        "UPDATE ordb SET tax = '', quantity = NULL WHERE rowid % 5 = 0;"
        "UPDATE ordb SET unit_price = 7 WHERE rowid % 11 = 0;"));
    for (const char* source :
         {"ordb", "SELECT * from ordb where customer_number = 'BULK01' ORDER BY item_number DESC",
          "SELECT confirmation_number, last_name, unit_price from ordb ORDER BY order_number, "
          "item_number"}) {
        const auto byKey = db->OpenRecordset(source);  // its keys are still coming
        const auto afterLast = db->OpenRecordset(source);
        afterLast->MoveLast();
        afterLast->MoveFirst();
        int records = 0;
        for (byKey->MoveFirst(); !byKey->IsEOF(); byKey->MoveNext(), afterLast->MoveNext()) {
            ASSERT_FALSE(afterLast->IsEOF()) << source;
            for (const QString& field : byKey->FieldNames()) {
                ASSERT_EQ(afterLast->Fields(field), byKey->Fields(field))
                    << source << ", record " << records << ", " << field.toStdString();
            }
            ++records;
        }
        EXPECT_TRUE(afterLast->IsEOF()) << source;
        EXPECT_GT(records, 600) << source;
    }
}

// Such a walk has read the rows ahead of it: what is written after that, by any road, is
// what the walk shows when it gets there.
TEST(Paging, AWalkThroughTheWholeTableSeesWhatWasWrittenAheadOfIt) {
    const QString item600 = "item_number = 600";
    const struct {
        const char* name;
        std::function<void(Database& db, Recordset& other)> write;
        const char* quantity;  // of line 600 when the walk gets there
    } cases[] = {
        {"through another recordset",
         [&](Database&, Recordset& other) { setField(other, item600, "quantity", 77); }, "77"},
        {"by SQL run directly",
         [](Database& db, Recordset&) {
             db.execute("UPDATE ordb SET quantity = 78 WHERE confirmation_number = 600");
         },
         "78"},
        {"deleted through another recordset",
         [&](Database&, Recordset& other) {
             other.FindFirst(item600);
             other.Delete();
         },
         "deleted"},
        {"rolled back",
         [&](Database& db, Recordset& other) {
             Transaction t(db);
             setField(other, item600, "quantity", 79);
         },
         "5"},
    };
    for (const auto& c : cases) {
        BulkFile file;
        QStringList expected =
            rawColumn(file.path(), "SELECT quantity FROM ordb ORDER BY confirmation_number");
        expected[599] = c.quantity;  // confirmation numbers 1 to 700 are BULK01's lines
        const auto db = file.open();
        const auto lines = db->OpenRecordset(
            "SELECT item_number, quantity from ordb ORDER BY confirmation_number");
        const auto other = db->OpenRecordset(kBulkLines);
        lines->MoveLast();
        lines->MoveFirst();
        QStringList seen{lines->Fields("quantity").text()};
        c.write(*db, *other);
        for (lines->MoveNext(); !lines->IsEOF(); lines->MoveNext()) {
            try {
                seen << lines->Fields("quantity").text();
            } catch (const DbError& e) {
                EXPECT_TRUE(e.message().contains("deleted")) << c.name << ": " << e.what();
                seen << "deleted";
            }
        }
        EXPECT_EQ(seen, expected) << c.name;
    }
}
