/*
 * Fills a KeyList from an open query as callers ask for places beyond those loaded. liveFrom()
 * drives the loading, and nextPlaces() gathers batches through it. Once the database's change
 * count differs from the one noted at the start, loadPage() checks each key the query brings
 * against loadedKeys_. A map from key to place is built on the first placeOf() and kept up by
 * append().
 */
#include "data/KeyPager.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/SourceQuery.h"

namespace {

// Keys asked of the key query at a time.
constexpr int kPage = 256;

}  // namespace

KeyPager::KeyPager(const Database& db, const SourceQuery& query, const QString& source)
    : db_(db), source_(source) {
    try {
        keyQuery_.emplace(db_.handle(), query.keyQuery());
    } catch (const DbError& e) {
        sourceError(e);
    }
    changesAtKeyQuery_ = db_.changes();
    // A bare table has no condition that a row could fail: it waits for the first move.
    if (!query.isTableName()) {
        loadPage();
    }
}

void KeyPager::sourceError(const DbError& e) const {
    throw DbError(QStringLiteral("Record source \"%1\": %2").arg(source_, e.message()), e.code());
}

bool KeyPager::loadPage() {
    if (!keyQuery_) {
        return false;
    }
    // The check costs a set of all keys, so it starts only at the first change. Deleted keys are
    // still in the list and go into the set too.
    if (!dedupe_ && db_.changes() != changesAtKeyQuery_) {
        dedupe_ = true;
        for (std::int64_t p = 0; p < keys_.size(); ++p) {
            loadedKeys_.insert(keys_.key(p));
        }
    }
    try {
        for (int n = 0; n < kPage; ++n) {
            if (!keyQuery_->step()) {
                keyQuery_.reset();
                loadedKeys_.clear();
                // The last page returns true even if it brought no key; the next call returns
                // false.
                return true;
            }
            const std::int64_t key = keyQuery_->columnInteger(0);
            if (!dedupe_ || loadedKeys_.insert(key).second) {
                append(key);
            }
        }
    } catch (const DbError& e) {
        keyQuery_.reset();
        sourceError(e);
    }
    return true;
}

void KeyPager::loadAll() {
    while (loadPage()) {
    }
}

void KeyPager::append(std::int64_t key) {
    keys_.append(key);
    if (placeOfKeyBuilt_) {
        placeOfKey_.emplace(key, keys_.size() - 1);
    }
}

std::int64_t KeyPager::liveFrom(std::int64_t from) {
    for (;;) {
        const std::int64_t found = keys_.liveFrom(from);
        // A start beyond the loaded keys loads pages until it is reached: with none loaded, place
        // 600 takes three pages of 256.
        if (found < keys_.size() || !loadPage()) {
            return found < keys_.size() ? found : keys_.size();
        }
    }
}

std::int64_t KeyPager::placeOf(std::int64_t key) {
    if (!placeOfKeyBuilt_) {
        placeOfKey_.reserve(std::size_t(keys_.size()));
        for (std::int64_t p = 0; p < keys_.size(); ++p) {
            placeOfKey_.emplace(keys_.key(p), p);
        }
        placeOfKeyBuilt_ = true;
    }
    const auto it = placeOfKey_.find(key);
    // Nothing is loaded here, so -1 may also mean that the key has not come yet. A deleted key
    // still gives its place.
    return it == placeOfKey_.end() ? -1 : it->second;
}

std::vector<std::int64_t> KeyPager::nextPlaces(std::int64_t from, bool loadMore) {
    std::vector<std::int64_t> places;
    // The size is read afresh on each round because liveFrom() may lengthen the list. Without
    // loadMore, the batch ends at the keys already loaded.
    for (std::int64_t p = loadMore ? liveFrom(from) : keys_.liveFrom(from);
         p < keys_.size() && int(places.size()) < kBatch;
         p = loadMore ? liveFrom(p + 1) : keys_.liveFrom(p + 1)) {
        places.push_back(p);
    }
    return places;
}
