#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <set>
#include <unordered_set>
#include <utility>

#include <QString>

#include "data/Statement.h"
#include "data/TableSql.h"

class Database;
class KeyPager;

// The records that meet the find conditions asked lately, so that a FindFirst/FindNext
// loop over n records tests each once: for each condition, the places that meet it in
// the run of places tested so far, which grows a batch of keys at a time. Over a whole
// table, a condition that few rows meet is answered by one query instead (SQLite may
// use an index), and the walk needs no more SQL. Every logged write tests its row again;
// anything else makes the matches start over.
class FindCache {
public:
    // coversTable: every row of the table belongs to the records.
    FindCache(Database& db, const TableSql& sql, bool coversTable);

    // The first live place at or after from whose record meets condition; nullopt
    // when none does. Throws DbError naming the condition.
    std::optional<std::int64_t> find(KeyPager& keys, const QString& condition, std::int64_t from);
    // The row with this key was written; placeOfRow tells where it stands, when asked.
    void rowWritten(std::int64_t key, const std::function<std::int64_t()>& placeOfRow);
    void forget();

private:
    // The records meeting one condition among the places tested so far, the run
    // from..to of the key list.
    struct Matches {
        Matches(QString text, Statement batch, Statement row)
            : condition(std::move(text)), batchTest(std::move(batch)), rowTest(std::move(row)) {}
        QString condition;
        Statement batchTest;  // which of a batch of keys meet the condition
        Statement rowTest;    // does the record with key ?1 meet it
        std::set<std::int64_t> places;
        std::int64_t from = 0;
        std::int64_t to = 0;
        // Over a whole table, every key that meets the condition, when they are few.
        std::optional<std::unordered_set<std::int64_t>> candidates;
        bool candidatesAsked = false;

        void forget();
        bool tested(std::int64_t place) const { return place >= from && place < to; }
    };

    Matches& matchesOf(const QString& condition);
    bool rowMeets(Matches& m, std::int64_t key);
    void askCandidates(Matches& m);
    bool extend(KeyPager& keys, Matches& m);

    Database& db_;
    TableSql sql_;
    bool coversTable_;
    std::list<Matches> finds_;  // the most recently used first
};
