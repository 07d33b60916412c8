// The log of rows the recordsets of one connection wrote: a reader catches up from its
// mark with exactly the writes since, or learns that the file changed past the log.
#include <gtest/gtest.h>

#include <vector>

#include "data/WriteLog.h"
#include "tests/support/Printing.h"

namespace {

// A connection as the log sees it: its counts of changed rows and of rollbacks.
struct LoggedConnection {
    WriteLog log;
    std::int64_t changes = 100;
    std::int64_t rollbacks = 0;

    // One logged write of rowid key that changed rows rows.
    void write(std::int64_t key, int rows = 1) {
        log.record({QStringLiteral("ordb"), key, this, key * 10}, changes, changes + rows);
        changes += rows;
    }
    WriteLog::Mark mark() const { return log.now(changes, rollbacks); }
    // The keys handed over, or -1 alone when the reader must forget everything.
    std::vector<std::int64_t> catchUp(WriteLog::Mark& mark) const {
        std::vector<std::int64_t> keys;
        const bool known = log.catchUp(mark, changes, rollbacks, [&](const WriteLog::Entry& e) {
            EXPECT_EQ(e.table, "ordb");
            EXPECT_EQ(e.writer, this);
            EXPECT_EQ(e.place, e.key * 10);
            keys.push_back(e.key);
        });
        return known ? keys : std::vector<std::int64_t>{-1};
    }
};

using Steps = void (*)(LoggedConnection&);

}  // namespace

TEST(WriteLog, AReaderCatchesUpWithTheWritesSinceItsMark) {
    const struct {
        const char* name;
        Steps before;  // what happens before the reader takes its mark
        Steps after;
        std::vector<std::int64_t> handed;  // -1: forget everything
    } cases[] = {
        {"nothing written", [](LoggedConnection&) {}, [](LoggedConnection&) {}, {}},
        {"writes since the mark, in order",
         [](LoggedConnection&) {},
         [](LoggedConnection& c) {
             c.write(7);
             c.write(3);
             c.write(7);
         },
         {7, 3, 7}},
        {"writes before the mark are not handed over",
         [](LoggedConnection& c) {
             c.write(1);
             c.write(2);
         },
         [](LoggedConnection& c) { c.write(3); },
         {3}},
        {"a change nobody logged",
         [](LoggedConnection&) {},
         [](LoggedConnection& c) {
             c.write(1);
             c.changes += 1;  // SQL run directly
             c.write(2);
         },
         {-1}},
        {"only a change nobody logged",
         [](LoggedConnection&) {},
         [](LoggedConnection& c) { c.changes += 1; },
         {-1}},
        {"a change nobody logged after the last write",
         [](LoggedConnection&) {},
         [](LoggedConnection& c) {
             c.write(1);
             c.changes += 1;
         },
         {-1}},
        {"a logged write that changed two rows",
         [](LoggedConnection&) {},
         [](LoggedConnection& c) {
             c.write(1);
             c.write(2, 2);  // a trigger wrote another row with it
         },
         {-1}},
        {"a rollback", [](LoggedConnection&) {}, [](LoggedConnection& c) { ++c.rollbacks; }, {-1}},
        {"a rollback of nothing logged but a write",
         [](LoggedConnection&) {},
         [](LoggedConnection& c) {
             c.write(1);
             ++c.rollbacks;
         },
         {-1}},
        {"a change unlogged before the mark",
         [](LoggedConnection& c) { c.changes += 5; },
         [](LoggedConnection& c) { c.write(4); },
         {4}},
        {"as many writes as the log keeps", [](LoggedConnection& c) { c.write(1); },
         [](LoggedConnection& c) {
             for (int i = 0; i < 4096; ++i) {
                 c.write(2);
             }
         },
         std::vector<std::int64_t>(4096, 2)},
        {"more writes than the log keeps",
         [](LoggedConnection&) {},
         [](LoggedConnection& c) {
             for (int i = 0; i < 4097; ++i) {
                 c.write(2);
             }
         },
         {-1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoggedConnection connection;
        c.before(connection);
        WriteLog::Mark mark = connection.mark();
        c.after(connection);
        EXPECT_EQ(connection.catchUp(mark), c.handed);
        // Caught up or told to forget, the reader stands at now: only what comes next.
        EXPECT_EQ(connection.catchUp(mark), std::vector<std::int64_t>{});
        connection.write(9);
        EXPECT_EQ(connection.catchUp(mark), std::vector<std::int64_t>{9});
    }
}

TEST(WriteLog, ReadersAtDifferentMarksEachGetTheirOwnSpan) {
    LoggedConnection c;
    WriteLog::Mark early = c.mark();
    c.write(1);
    WriteLog::Mark middle = c.mark();
    c.write(2);
    c.changes += 1;  // unlogged: breaks both readers' spans
    WriteLog::Mark late = c.mark();
    c.write(3);
    EXPECT_EQ(c.catchUp(late), std::vector<std::int64_t>{3});
    EXPECT_EQ(c.catchUp(middle), std::vector<std::int64_t>{-1});
    c.write(4);
    EXPECT_EQ(c.catchUp(middle), std::vector<std::int64_t>{4});
    EXPECT_EQ(c.catchUp(late), std::vector<std::int64_t>{4});
    EXPECT_EQ(c.catchUp(early), std::vector<std::int64_t>{-1});
}
