#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/RowStore.h"
#include "data/Statement.h"
#include "data/TableSql.h"
#include "data/Value.h"

class Database;
class KeyList;
class KeyPager;

// The values of the records a walk reads. A record asked for comes with a batch of
// the loaded records after it, read by key in one statement; a walk from the first
// record of a long list that holds most of its table reads the table once instead,
// in the order it is stored (RowStore), and keeps the rows until the walk is through.
// A row that a write may have changed is read again when it is next asked for.
class RowCache {
public:
    RowCache(Database& db, const TableSql& sql, std::size_t fields);

    // The values of the record at a live place; null when it is gone from the file.
    const std::vector<Value>* values(KeyPager& keys, std::int64_t place);
    // A write may have changed the row with this key.
    void stale(std::int64_t key);
    // The file changed in ways nobody logged: nothing read so far still holds.
    void forget();

private:
    // A record of the last batch read: its values, or that it is gone.
    struct CachedRow {
        std::int64_t place = -1;
        std::int64_t key = 0;
        bool fresh = true;
        bool exists = false;
        std::vector<Value> values;
    };

    CachedRow* cached(KeyList& keys, std::int64_t at);
    void readFrom(KeyPager& keys, std::int64_t at);
    bool readFromStore(KeyPager& keys, std::int64_t at);
    bool worthStoring(KeyPager& keys, std::int64_t at);
    bool fillStore(KeyList& keys);
    bool mostOfTable(KeyList& keys);
    void refresh(CachedRow& row);

    Database& db_;
    TableSql sql_;
    std::size_t fields_;
    Statement readRow_;
    Statement readBatch_;
    std::vector<CachedRow> rows_;  // by place, ascending
    std::size_t lastRow_ = 0;      // the one found last
    RowStore store_;
    std::optional<Statement> tableWalk_;
    bool storeFailed_ = false;     // the walk through the table failed: rows come by key
    std::int64_t tableRows_ = -1;  // counted on first need
};
