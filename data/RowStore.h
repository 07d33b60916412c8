#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QByteArrayView>

#include "data/Value.h"

class KeyList;
class Statement;

// The rows of a dynaset that holds most of its table, read by one walk through the
// table in the order it is stored and kept compactly by place: reading them by key
// instead visits the table's pages in random order, a look-up a row. Values are kept
// as SQLite gives them (texts in UTF-8), with a few bytes of overhead a row.
class RowStore {
public:
    // Ready for rows of fields values each, for the live places of keys; false when
    // the keys are too sparse among the rowids for a walk through the table to pay.
    bool start(KeyList& keys, int fields);
    // The rowids the keys fall in: a walk needs to read only those.
    std::int64_t firstRowid() const { return firstRowid_; }
    std::int64_t lastRowid() const { return firstRowid_ + std::int64_t(placeOfRowid_.size()) - 1; }

    // Keeps the row the statement stands on (its rowid in column 0, the fields after
    // it) when the rowid is one of the keys.
    void add(const Statement& row);
    // The bytes all rows will take, told from those kept so far once they are a few.
    std::size_t expectedSize(std::int64_t rows) const;

    bool holds(std::int64_t place) const;
    // The values kept for a place that holds().
    std::vector<Value> values(std::int64_t place) const;
    // A write may have changed the row with this rowid: it is read by key from now on.
    void forget(std::int64_t rowid);
    void clear();
    bool empty() const { return slots_.empty(); }

private:
    struct Slot {
        std::uint32_t block = kNone;
        std::uint32_t offset = 0;
    };
    static constexpr std::uint32_t kNone = 0xffffffffu;
    static constexpr std::size_t kBlock = 256 * 1024;

    char* reserve(std::size_t bytes, Slot& slot);

    // A column of the row being added, as SQLite gave it.
    struct Column {
        int type = 0;
        int number = 0;  // a number's column, read when it is written
        QByteArrayView text;
    };
    std::vector<Column> columns_;

    int fields_ = 0;
    std::int64_t firstRowid_ = 0;
    std::vector<std::int32_t> placeOfRowid_;  // -1 for a rowid that is none of the keys
    std::vector<Slot> slots_;                 // by place
    // Blocks never move once written; a row longer than a block has one of its own.
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::uint32_t filling_ = kNone;  // the block rows go into
    std::size_t used_ = 0;           // bytes of it used
    std::size_t bytes_ = 0;
    std::int64_t kept_ = 0;
};
