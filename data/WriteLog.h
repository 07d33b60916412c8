#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include <QString>

// The rows that the recordsets of one connection wrote, in order, so that every
// other recordset keeps the rows and matches it saved that a write cannot have
// changed. A reader holds a Mark. A change of the file that went past the log
// (SQL run directly, rows a trigger wrote, a rollback, entries trimmed away
// before the reader looked) breaks the mark: its reader must forget everything.
class WriteLog {
public:
    struct Entry {
        QString table;       // in lower case
        std::int64_t key;    // the row's rowid
        const void* writer;  // the recordset that wrote it
        std::int64_t place;  // where the row stands in the writer's own list
    };
    struct Mark {
        std::int64_t next = 0;
        std::int64_t changes = 0;
        std::int64_t rollbacks = 0;
    };

    // One row written, which moved the connection's change count from before to after.
    void record(const Entry& entry, std::int64_t before, std::int64_t after);

    // A mark for a reader that starts now.
    Mark now(std::int64_t changes, std::int64_t rollbacks) const;

    // Runs apply for every entry after mark, in order, and moves mark to now. False
    // when the file changed past the log since mark; apply then ran for nothing.
    bool catchUp(Mark& mark, std::int64_t changes, std::int64_t rollbacks,
                 const std::function<void(const Entry&)>& apply) const;

private:
    struct Logged {
        Entry entry;
        std::int64_t before;
        std::int64_t after;
    };
    std::int64_t end() const { return first_ + std::int64_t(entries_.size()); }

    std::deque<Logged> entries_;
    std::int64_t first_ = 0;  // the number of entries_.front() since the start
};
