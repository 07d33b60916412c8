// Dynasets over more records than one page of keys or one batch of rows: walks
// that cross the pages, and writes through other recordsets while a walk is
// under way.
#include <gtest/gtest.h>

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

TEST(Paging, WritesThroughAnotherRecordsetReachFindsAndRowsOfThisOne) {
    BulkFile file;
    const auto db = file.open();
    db->execute(
        "UPDATE ordb SET location = 'PICKED' WHERE customer_number = 'BULK01' AND "
        "item_number % 100 = 0");
    const auto lines = db->OpenRecordset(kBulkLines);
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
