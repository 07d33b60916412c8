// Transactions: the writes of one run of edits land together or not at all, and
// no recordset keeps showing what was rolled back.
#include <gtest/gtest.h>

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Recordset.h"
#include "data/Transaction.h"
#include "tests/data/OrderFile.h"

namespace {

// Four of the five lines in the file, sorted by item number. The column lists expected below
// depend on this order: SMIJ01-01, SMIJ01-02, SMIJ01-01, SMIJ01-01.
const QString smithLines =
    QStringLiteral("SELECT * from ordb where [customer_number] = 'SMIJ01' ORDER BY item_number");
// Finds a line that carries the value written by setTaxOnEveryLine, so NoMatch tells whether those
// writes are visible.
const QString taxSet = QStringLiteral("tax = '$ 1.00'");

// What the checkout does: one value into every line of an order.
void setTaxOnEveryLine(Recordset& lines, const QString& order) {
    const QString criterion = "order_number = '" + order + "'";
    // Every line found gets its own Edit and Update, so SMIJ01-01 takes three separate writes.
    // Writing tax while walking is possible because tax is neither in the criterion nor in the
    // sort order of smithLines.
    for (lines.FindFirst(criterion); !lines.NoMatch(); lines.FindNext(criterion)) {
        lines.Edit();
        lines.Collect("tax", "$ 1.00");
        lines.Update();
    }
}

}  // namespace

// The transaction is left without a commit, so its destructor has to undo three updates, one added
// line and one deletion. Both recordsets were opened before it and stay open after it.
TEST(Transaction, RolledBackWritesAreGoneFromEveryRecordset) {
    OrderFile file;
    auto db = file.open();
    auto lines = db->OpenRecordset(smithLines);
    auto watcher = db->OpenRecordset("ordb");  // a second view of the same rows
    watcher->FindFirst(taxSet);
    ASSERT_TRUE(watcher->NoMatch());
    // The watcher reads the old values first, so that later checks show it following the writes
    // and then their undoing.
    EXPECT_EQ(fieldColumn(*watcher, "tax"), QStringList({"", "", "", "", ""}));
    lines->FindFirst("item_number = 112");
    {
        // The block exists for this object: its end triggers the rollback while both recordsets
        // are still in use.
        Transaction t(*db);
        setTaxOnEveryLine(*lines, "SMIJ01-01");
        lines->AddNew();
        lines->Collect("order_number", "SMIJ01-03");
        lines->Update();
        lines->FindFirst("order_number = 'SMIJ01-02'");
        lines->Delete();
        // Inside, everyone sees the writes.
        watcher->FindFirst(taxSet);
        ASSERT_FALSE(watcher->NoMatch());
        EXPECT_EQ(watcher->Fields("tax").text(), "$ 1.00");
        // Four lines, one added and one deleted: 4 + 1 - 1. The count is the same after the
        // rollback, so only the order numbers checked further down show which lines are there.
        EXPECT_EQ(lines->RecordCount(), 4);
    }
    // The watcher has not moved since its find inside the block, so the record it stands on must
    // itself drop the undone value.
    EXPECT_EQ(watcher->Fields("tax").text(), "");  // the record it showed inside
    EXPECT_EQ(fieldColumn(*watcher, "tax"), QStringList({"", "", "", "", ""}));
    watcher->FindFirst(taxSet);
    EXPECT_TRUE(watcher->NoMatch());
    lines->FindFirst(taxSet);
    EXPECT_TRUE(lines->NoMatch());
    EXPECT_EQ(lines->RecordCount(), 4);
    // The deleted SMIJ01-02 is back in its second place and the added SMIJ01-03 is gone.
    EXPECT_EQ(fieldColumn(*lines, "order_number"),
              QStringList({"SMIJ01-01", "SMIJ01-02", "SMIJ01-01", "SMIJ01-01"}));
    lines->FindFirst("order_number = 'SMIJ01-03'");
    EXPECT_TRUE(lines->NoMatch());

    // The recordsets go before the database they came from, and all are gone before the file is
    // read directly.
    lines.reset();
    watcher.reset();
    db.reset();
    // Asks for NULL because a null and an empty text both show as "" in a recordset. The rollback
    // must bring back the null itself.
    EXPECT_EQ(rawColumn(file.path(), "SELECT count(*) FROM ordb WHERE tax IS NULL"),
              QStringList({"5"}));
}

TEST(Transaction, CommitStoresEverything) {
    OrderFile file;
    {
        const auto db = file.open();
        const auto lines = db->OpenRecordset(smithLines);
        Transaction t(*db);
        setTaxOnEveryLine(*lines, "SMIJ01-01");
        // From here the destructor has nothing to undo. The block then ends the transaction, the
        // recordset and the database, in that order, before the file is read.
        t.commit();
    }
    EXPECT_EQ(rawColumn(file.path(), "SELECT order_number FROM ordb WHERE tax = '$ 1.00'"),
              QStringList({"SMIJ01-01", "SMIJ01-01", "SMIJ01-01"}));
    // The commit is on the disk, not in this process: a new connection reads it back.
    const auto again = file.open();
    const auto rs = again->OpenRecordset("SELECT * from ordb where tax = '$ 1.00'");
    EXPECT_EQ(rs->RecordCount(), 3);
}

TEST(Transaction, FailedUpdateInsideLeavesNothing) {
    OrderFile file;
    auto db = file.open();
    auto customers = db->OpenRecordset("SELECT * from cidb ORDER BY customer_number");
    // The exception leaves this block, which destroys the transaction before the handler runs. The
    // first Update, stored without error, is therefore already undone when the checks start.
    try {
        Transaction t(*db);
        customers->FindFirst("customer_number = 'DOEJ01'");
        customers->Edit();
        customers->Collect("city", "SALEM");
        customers->Update();
        customers->FindFirst("customer_number = 'SMIJ01'");
        customers->Edit();
        customers->Collect("customer_number", "DOEJ01");  // the number is taken
        customers->Update();
        t.commit();
        ADD_FAILURE() << "the second Update stored a taken number";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("UNIQUE")) << e.what();
    }
    customers->FindFirst("customer_number = 'DOEJ01'");
    EXPECT_EQ(customers->Fields("city").text(), "BOSTON");
    customers.reset();
    db.reset();
    EXPECT_EQ(rawColumn(file.path(), "SELECT city FROM cidb WHERE customer_number = 'DOEJ01'"),
              QStringList({"BOSTON"}));
}

// When SQLite gives up the whole transaction by itself, what follows must not
// land outside it, one write at a time.
TEST(Transaction, AbandonedBySqliteRefusesTheRest) {
    OrderFile file;
    auto db = file.open();
    // Created before the transaction begins; otherwise the rollback it raises would remove the
    // trigger as well.
    db->execute(
        "CREATE TRIGGER refuse BEFORE UPDATE ON cidb WHEN new.city = 'NOWHERE' "
        "BEGIN SELECT RAISE(ROLLBACK, 'refused'); END");
    const auto customers = db->OpenRecordset("SELECT * from cidb ORDER BY customer_number");
    Transaction t(*db);
    customers->Edit();  // DOEJ01
    customers->Collect("city", "SALEM");
    customers->Update();
    customers->MoveNext();
    customers->Edit();
    customers->Collect("city", "NOWHERE");
    // RAISE(ROLLBACK) ends the transaction inside SQLite while t still exists, and the SALEM
    // written to DOEJ01 goes with it.
    EXPECT_THROW(customers->Update(), DbError);
    EXPECT_EQ(customers->Fields("city").text(), "NOWHERE");  // the buffer is kept
    customers->CancelUpdate();
    customers->MoveFirst();
    EXPECT_EQ(customers->Fields("city").text(), "BOSTON");
    customers->Edit();
    customers->Collect("city", "SALEM");
    // SALEM does not meet the trigger's condition, so this refusal comes from the lost
    // transaction. Without it SQLite would store the write at once, on its own.
    EXPECT_THROW(customers->Update(), DbError);
    // The commit must fail too, or the caller would take the undone writes for stored.
    EXPECT_THROW(t.commit(), DbError);
}

// The inner transaction ends uncommitted and takes back only its own write, to SMIJ01-02, the
// second line in the list. The three outer writes stay pending until the outer commit.
TEST(Transaction, InnerRollbackKeepsTheOuterWrites) {
    OrderFile file;
    auto db = file.open();
    auto lines = db->OpenRecordset(smithLines);
    {
        Transaction outer(*db);
        setTaxOnEveryLine(*lines, "SMIJ01-01");
        {
            Transaction inner(*db);
            setTaxOnEveryLine(*lines, "SMIJ01-02");
        }
        EXPECT_EQ(fieldColumn(*lines, "tax"), QStringList({"$ 1.00", "", "$ 1.00", "$ 1.00"}));
        outer.commit();
    }
    EXPECT_FALSE(db->inTransaction());
    lines.reset();
    db.reset();
    EXPECT_EQ(rawColumn(file.path(), "SELECT count(*) FROM ordb WHERE tax = '$ 1.00'"),
              QStringList({"3"}));
}
