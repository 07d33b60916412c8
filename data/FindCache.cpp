/*
 * Answers repeated searches by remembering, for each condition, which places of the key list were
 * tested and which of them met it. find() looks in the remembered run first and calls extend() to
 * lengthen it only when no match is left there. extend() tests either against a ready set of
 * candidate keys or by SQL, a batch at a time. rowWritten() corrects both kinds of memory after a
 * write, and forget() drops them but keeps the prepared statements. Places come from the
 * KeyPager's list, so one cache must be used with one pager.
 */
#include "data/FindCache.h"

#include <algorithm>

#include "data/Database.h"
#include "data/DbError.h"
#include "data/KeyPager.h"
#include "data/SourceQuery.h"

namespace {

constexpr std::size_t kKeptConditions = 8;
// A condition met by at most this many rows of a whole table is answered by one
// query instead of record by record.
constexpr int kFewCandidates = 1024;

}  // namespace

void FindCache::Matches::forget() {
    places.clear();
    from = to = 0;
    candidates.reset();
    candidatesAsked = false;
}

FindCache::FindCache(Database& db, const TableSql& sql, bool coversTable)
    : db_(db), sql_(sql), coversTable_(coversTable) {}

std::optional<std::int64_t> FindCache::find(KeyPager& keys, const QString& condition,
                                            std::int64_t from) {
    try {
        Matches& m = matchesOf(condition);
        if (coversTable_ && !m.candidatesAsked) {
            askCandidates(m);
        }
        // The run must stay unbroken, so a start outside it begins a new one, except just at its
        // end, where it can grow. With 0..64 tested, a search from 64 extends the run, while one
        // from 500 starts again at 500..500.
        if (!m.tested(from) && from != m.to) {
            m.places.clear();
            m.from = m.to = from;
        }
        for (;;) {
            auto it = m.places.lower_bound(from);
            while (it != m.places.end() && !keys.keys().isLive(*it)) {
                // A deleted record is dropped when a search meets it. The run still counts the
                // place as tested, so a record brought back there is found only after forget() or
                // rowWritten().
                it = m.places.erase(it);
            }
            if (it != m.places.end()) {
                return *it;
            }
            if (!extend(keys, m)) {
                return std::nullopt;
            }
        }
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("Invalid condition \"%1\": %2").arg(condition, e.message()),
                      e.code());
    }
}

void FindCache::rowWritten(std::int64_t key, const std::function<std::int64_t()>& placeOfRow) {
    std::optional<std::int64_t> at;
    for (Matches& m : finds_) {
        std::optional<bool> meets;
        // The candidates cover the whole table, so they are corrected even when the row's place
        // lies outside the run.
        if (m.candidates) {
            meets = rowMeets(m, key);
            if (*meets) {
                m.candidates->insert(key);
            } else {
                m.candidates->erase(key);
            }
        }
        if (m.to <= m.from) {
            continue;
        }
        // The place is asked for at most once for all conditions, and not at all while no run
        // holds a place.
        if (!at) {
            at = placeOfRow();
        }
        // A place outside the run needs no entry, as extend() will test it on getting there.
        if (!m.tested(*at)) {
            continue;
        }
        if (!meets) {
            meets = rowMeets(m, key);
        }
        if (*meets) {
            m.places.insert(*at);
        } else {
            m.places.erase(*at);
        }
    }
}

void FindCache::forget() {
    for (Matches& m : finds_) {
        m.forget();
    }
}

FindCache::Matches& FindCache::matchesOf(const QString& condition) {
    auto it = std::find_if(finds_.begin(), finds_.end(),
                           [&](const Matches& m) { return m.condition == condition; });
    if (it != finds_.end()) {
        // splice moves the list node itself, so the statements are neither copied nor prepared
        // again.
        finds_.splice(finds_.begin(), finds_, it);
        return finds_.front();
    }
    requireSelfContainedCondition(condition);
    // Both statements are prepared before the list changes, so a condition that fails to compile
    // leaves no entry and pushes none out.
    Statement batch(db_.handle(), sql_.rowsMeeting(KeyPager::kBatch, condition));
    Statement row(db_.handle(), sql_.rowMeets(condition));
    finds_.emplace_front(condition, std::move(batch), std::move(row));
    if (finds_.size() > kKeptConditions) {
        finds_.pop_back();
    }
    return finds_.front();
}

bool FindCache::rowMeets(Matches& m, std::int64_t key) {
    m.rowTest.restart();
    m.rowTest.bind(1, key);
    const bool meets = m.rowTest.step();
    m.rowTest.restart();
    return meets;
}

// Over a whole table, one query may answer from an index which rows meet the
// condition; when they are few, the walk needs no more SQL.
void FindCache::askCandidates(Matches& m) {
    // Set before the query runs, so that a query that throws is not tried again by the next find.
    m.candidatesAsked = true;
    // One row over the limit tells a full answer from a cut one: 1024 keys are the whole set, 1025
    // mean too many, and the batches are used instead.
    Statement all(db_.handle(), sql_.allMeeting(m.condition, kFewCandidates + 1));
    std::unordered_set<std::int64_t> found;
    while (all.step()) {
        found.insert(all.columnInteger(0));
    }
    if (int(found.size()) <= kFewCandidates) {
        m.candidates = std::move(found);
        m.places.clear();
        m.from = m.to = 0;
    }
}

// Tests the places after the run tested so far; false when there are none left.
bool FindCache::extend(KeyPager& pager, Matches& m) {
    KeyList& keys = pager.keys();
    if (m.candidates) {
        for (std::int64_t p = pager.liveFrom(m.to); p < keys.size(); p = pager.liveFrom(p + 1)) {
            // The run grows place by place, so stopping at the first match leaves later places
            // untested, not wrongly marked as tested.
            m.to = p + 1;
            if (m.candidates->count(keys.key(p))) {
                m.places.insert(p);
                return true;
            }
        }
        m.to = keys.size();
        return false;
    }
    const std::vector<std::int64_t> batch = pager.nextPlaces(m.to, true);
    if (batch.empty()) {
        m.to = keys.size();
        return false;
    }
    m.batchTest.restart();
    for (int i = 0; i < KeyPager::kBatch; ++i) {
        // The statement has a fixed 64 parameters, so a short batch repeats its last key: with 3
        // keys, parameters 4 to 64 all get the third.
        m.batchTest.bind(i + 1, keys.key(batch[std::min(std::size_t(i), batch.size() - 1)]));
    }
    std::unordered_set<std::int64_t> meeting;
    while (m.batchTest.step()) {
        meeting.insert(m.batchTest.columnInteger(0));
    }
    for (const std::int64_t p : batch) {
        if (meeting.count(keys.key(p))) {
            m.places.insert(p);
        }
    }
    // Deleted places inside the batch count as tested: places 10, 11 and 13 move the end to 14.
    m.to = batch.back() + 1;
    return true;
}
