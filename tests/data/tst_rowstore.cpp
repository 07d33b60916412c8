// The rows a walk through a whole table keeps by place: which key lists it takes on,
// the values it gives back, the rows it forgets, and the size it foretells.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "data/Connection.h"
#include "data/KeyList.h"
#include "data/RowStore.h"
#include "data/Statement.h"
#include "tests/support/Printing.h"

namespace {

// A table t in memory, walked as the engine walks it: rowid first, then the fields.
class MemoryTable {
public:
    explicit MemoryTable(const QString& rows)
        : db_(openConnection(QStringLiteral(":memory:"),
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
        executeSql(db_.get(), QStringLiteral("CREATE TABLE t (a, b, c);") + rows);
    }

    // Every row of the table offered to the store, in the order stored.
    void walkInto(RowStore& store) {
        Statement walk(db_.get(), QStringLiteral("SELECT rowid, a, b, c FROM t ORDER BY rowid"));
        while (walk.step()) {
            store.add(walk);
        }
    }
    std::vector<Value> byKey(std::int64_t rowid) {
        Statement read(db_.get(), QStringLiteral("SELECT a, b, c FROM t WHERE rowid = ?1"));
        read.bind(1, rowid);
        EXPECT_TRUE(read.step()) << rowid;
        std::vector<Value> row{read.column(0), read.column(1), read.column(2)};
        read.restart();
        return row;
    }

private:
    Connection db_;
};

KeyList keysOf(const std::vector<std::int64_t>& keys, const std::vector<std::int64_t>& removed) {
    KeyList list;
    for (const std::int64_t key : keys) {
        list.append(key);
    }
    for (const std::int64_t place : removed) {
        list.remove(place);
    }
    return list;
}

// Rows of one integer each, at rowids 1 to count.
QString numberedRows(int count) {
    return QStringLiteral(
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
               "INSERT INTO t (a) SELECT i FROM n;")
        .arg(count);
}

}  // namespace

// A walk pays only when the live keys are dense among the rowids they span.
TEST(RowStore, TakesOnlyKeyListsDenseAmongTheirRowids) {
    const struct {
        const char* name;
        std::vector<std::int64_t> keys;
        std::vector<std::int64_t> removed;  // places
        bool taken;
        std::int64_t first, last;  // rowids a walk must read
    } cases[] = {
        {"every rowid", {1, 2, 3, 4, 5}, {}, true, 1, 5},
        {"in another order", {5, 3, 1, 2, 4}, {}, true, 1, 5},
        {"a span just under four rows a key", {1, 2, 3, 4, 20}, {}, true, 1, 20},
        {"a span of four rows a key", {1, 2, 3, 4, 21}, {}, false, 0, 0},
        {"two keys far apart", {1, 1000}, {}, false, 0, 0},
        {"a far key removed", {2, 3, 4, 1000}, {3}, true, 2, 4},
        {"every key removed", {1, 2}, {0, 1}, false, 0, 0},
        {"no keys", {}, {}, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyList keys = keysOf(c.keys, c.removed);
        RowStore store;
        EXPECT_EQ(store.start(keys, 3), c.taken);
        if (c.taken) {
            EXPECT_EQ(store.firstRowid(), c.first);
            EXPECT_EQ(store.lastRowid(), c.last);
        }
    }
}

TEST(RowStore, GivesBackEachKeptRowAsReadByKey) {
    // A text longer than a block of the store, texts beyond ASCII, an empty text
    // beside a null, numbers of both kinds, a blob.
    MemoryTable table(QString::fromUtf8(
        "INSERT INTO t VALUES (1, 2.5, 'plain');"
        "INSERT INTO t VALUES (NULL, '', 'J\xc3\x96RG \xf0\x9f\x98\x80');"
        "INSERT INTO t VALUES (-9223372036854775808, 1e300, x'414243');"
        "INSERT INTO t VALUES (printf('%.*c', 300000, 'x'), -0.125, 'after the long one');"
        "INSERT INTO t VALUES ('not a key', 0, 0);"
        "INSERT INTO t VALUES ('removed', 0, 0);"
        "INSERT INTO t VALUES ('last', 7, NULL);"));
    // Places 0 to 5; rowid 5 is none of the keys, place 4 (rowid 6) is removed.
    KeyList keys = keysOf({7, 1, 2, 3, 6, 4}, {4});
    RowStore store;
    ASSERT_TRUE(store.start(keys, 3));
    table.walkInto(store);
    for (std::int64_t place = 0; place < keys.size(); ++place) {
        SCOPED_TRACE(place);
        ASSERT_EQ(store.holds(place), place != 4);
        if (store.holds(place)) {
            EXPECT_EQ(store.values(place), table.byKey(keys.key(place)));
        }
    }
    EXPECT_FALSE(store.holds(-1));
    EXPECT_FALSE(store.holds(keys.size()));

    store.forget(2);   // place 2
    store.forget(5);   // none of the keys
    store.forget(99);  // beyond the rowids walked
    for (std::int64_t place = 0; place < keys.size(); ++place) {
        EXPECT_EQ(store.holds(place), place != 4 && place != 2) << place;
    }
    store.clear();
    EXPECT_TRUE(store.empty());
    EXPECT_FALSE(store.holds(0));
}

// Up to a sample of rows the size is what was kept; from there on it is told from the
// rows kept so far, and exact once all are in.
TEST(RowStore, ForetellsTheSizeOfAllRowsFromASample) {
    std::vector<std::int64_t> all;
    for (std::int64_t key = 1; key <= 3000; ++key) {
        all.push_back(key);
    }
    const auto keptAfter = [&](int rows) {
        KeyList keys = keysOf(all, {});
        RowStore store;
        EXPECT_TRUE(store.start(keys, 3));
        MemoryTable part(numberedRows(rows));
        part.walkInto(store);
        return store;
    };
    const RowStore few = keptAfter(1000);
    const RowStore sample = keptAfter(1500);
    const RowStore whole = keptAfter(3000);
    // Rows of the same size: 1500 of them take as much as half of 3000.
    EXPECT_EQ(sample.expectedSize(3000), whole.expectedSize(3000));
    EXPECT_EQ(sample.expectedSize(1500) * 2, whole.expectedSize(3000));
    EXPECT_EQ(whole.expectedSize(6000), whole.expectedSize(3000) * 2);
    // Too few to tell: only what is kept.
    EXPECT_EQ(few.expectedSize(3000), few.expectedSize(1000));
    EXPECT_LT(few.expectedSize(3000), sample.expectedSize(1500));
    EXPECT_GT(few.expectedSize(3000), 0u);
}
