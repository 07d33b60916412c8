#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <QString>

#include "data/KeyList.h"
#include "data/Statement.h"

class Database;
class DbError;
class SourceQuery;

// The row keys of a record source, read from its key query a page at a time as moves
// and finds reach them; the query stays open until the last key has come. SQLite may
// or may not show a query under way the rows written since it began, so a row moved
// ahead of it could come twice: from the first write on, each key is checked against
// those already listed.
class KeyPager {
public:
    // Keys read or tested in one statement.
    static constexpr int kBatch = 64;

    // Prepares the source's key query; a SELECT's first page comes at once, so that an
    // error of its condition (a malformed pattern) is seen on opening. Errors name the
    // source.
    KeyPager(const Database& db, const SourceQuery& query, const QString& source);

    KeyList& keys() { return keys_; }
    // True once every key of the query has come.
    bool complete() const { return !keyQuery_; }

    // Reads the next page of keys; false once every key has come.
    bool loadPage();
    void loadAll();
    // A record added through the recordset joins the end.
    void append(std::int64_t key);

    // The first live place at or after from, loading keys as needed; keys().size()
    // when there is none.
    std::int64_t liveFrom(std::int64_t from);
    bool isEmpty() { return liveFrom(0) >= keys_.size(); }
    // Where a key stands among the keys loaded so far; -1 when it is not among them.
    std::int64_t placeOf(std::int64_t key);
    // Up to kBatch live places from from on; loadMore reads keys not yet loaded.
    std::vector<std::int64_t> nextPlaces(std::int64_t from, bool loadMore);

private:
    [[noreturn]] void sourceError(const DbError& e) const;

    const Database& db_;
    QString source_;
    KeyList keys_;
    std::optional<Statement> keyQuery_;  // open until every key has come
    std::int64_t changesAtKeyQuery_ = 0;
    bool dedupe_ = false;  // a write since the query began may bring a key twice
    std::unordered_set<std::int64_t> loadedKeys_;
    std::unordered_map<std::int64_t, std::int64_t> placeOfKey_;  // built on first need
    bool placeOfKeyBuilt_ = false;
};
