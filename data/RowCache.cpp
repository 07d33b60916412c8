#include "data/RowCache.h"

#include <algorithm>
#include <utility>

#include "data/Database.h"
#include "data/DbError.h"
#include "data/KeyPager.h"

namespace {

// Bytes of rows a walk through the table keeps at most (a million customers as the
// search lists them take half of it); a larger list is read by key.
constexpr std::size_t kMaxStored = 96u << 20;

}  // namespace

RowCache::RowCache(Database& db, const TableSql& sql, std::size_t fields)
    : db_(db),
      sql_(sql),
      fields_(fields),
      readRow_(db.handle(), sql.readRow()),
      readBatch_(db.handle(), sql.readRows(KeyPager::kBatch)) {}

const std::vector<Value>* RowCache::values(KeyPager& keys, std::int64_t place) {
    CachedRow* row = cached(keys.keys(), place);
    if (!row) {
        readFrom(keys, place);
        row = cached(keys.keys(), place);
    }
    if (!row->fresh) {
        refresh(*row);
    }
    return row->exists ? &row->values : nullptr;
}

void RowCache::stale(std::int64_t key) {
    for (CachedRow& row : rows_) {
        if (row.key == key) {
            row.fresh = false;
        }
    }
    if (!store_.empty()) {
        store_.forget(key);
    }
}

void RowCache::forget() {
    rows_.clear();
    store_.clear();
}

RowCache::CachedRow* RowCache::cached(KeyList& keys, std::int64_t at) {
    // A walk asks for the row after the one it read last.
    for (std::size_t i : {lastRow_, lastRow_ + 1}) {
        if (i < rows_.size() && rows_[i].place == at && rows_[i].key == keys.key(at)) {
            lastRow_ = i;
            return &rows_[i];
        }
    }
    const auto it =
        std::lower_bound(rows_.begin(), rows_.end(), at,
                         [](const CachedRow& r, std::int64_t p) { return r.place < p; });
    if (it == rows_.end() || it->place != at || it->key != keys.key(at)) {
        return nullptr;
    }
    lastRow_ = std::size_t(it - rows_.begin());
    return &*it;
}

// Reads the record at a place and the loaded ones after it in one statement, as a
// walk forwards will want them next.
void RowCache::readFrom(KeyPager& keys, std::int64_t at) {
    if (readFromStore(keys, at)) {
        return;
    }
    rows_.clear();
    for (const std::int64_t p : keys.nextPlaces(at, false)) {
        CachedRow& row = rows_.emplace_back();
        row.place = p;
        row.key = keys.keys().key(p);
    }
    readBatch_.restart();
    for (int i = 0; i < KeyPager::kBatch; ++i) {
        readBatch_.bind(i + 1, rows_[std::min(std::size_t(i), rows_.size() - 1)].key);
    }
    std::vector<std::pair<std::int64_t, std::size_t>> byKey;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        byKey.emplace_back(rows_[i].key, i);
    }
    std::sort(byKey.begin(), byKey.end());
    while (readBatch_.step()) {
        const std::int64_t key = readBatch_.columnInteger(0);
        auto it = std::lower_bound(byKey.begin(), byKey.end(), std::make_pair(key, std::size_t{0}));
        for (; it != byKey.end() && it->first == key; ++it) {
            CachedRow& row = rows_[it->second];
            row.exists = true;
            row.values.reserve(fields_);
            for (std::size_t c = 0; c < fields_; ++c) {
                row.values.push_back(readBatch_.column(int(c) + 1));
            }
        }
    }
}

// Whether the records are most of the table's rows: only then does running the
// source's query again cost little more than reading its rows by key.
bool RowCache::mostOfTable(KeyList& keys) {
    if (tableRows_ < 0) {
        // The greatest rowid counts deleted rows as well: it never makes a part look
        // like most of the table.
        Statement count(db_.handle(), sql_.greatestRowid());
        tableRows_ = count.step() ? count.columnInteger(0) : 0;
        count.restart();
    }
    return keys.size() * 2 >= tableRows_;
}

// Rows of the store from a place on, as many as a batch by key would read.
bool RowCache::readFromStore(KeyPager& pager, std::int64_t at) {
    KeyList& keys = pager.keys();
    if (store_.empty() && (!worthStoring(pager, at) || !fillStore(keys))) {
        return false;
    }
    if (!store_.holds(at)) {
        return false;
    }
    rows_.clear();
    std::int64_t p = at;
    while (int(rows_.size()) < KeyPager::kBatch && (p = keys.liveFrom(p)) < keys.size() &&
           store_.holds(p)) {
        CachedRow& row = rows_.emplace_back();
        row.place = p;
        row.key = keys.key(p);
        row.exists = true;
        row.values = store_.values(p);
        ++p;
    }
    if (p >= keys.size()) {
        store_.clear();  // the walk is through
    }
    lastRow_ = 0;
    return true;
}

// Worth it for a long list whose keys have all come, read from its first record on,
// that holds most of the table.
bool RowCache::worthStoring(KeyPager& pager, std::int64_t at) {
    KeyList& keys = pager.keys();
    return !storeFailed_ && pager.complete() && keys.size() >= 4 * KeyPager::kBatch &&
           at == keys.liveFrom(0) && mostOfTable(keys);
}

bool RowCache::fillStore(KeyList& keys) {
    if (!store_.start(keys, int(fields_))) {
        return false;
    }
    bool fits = true;
    try {
        // Each page is read once: a big cache would only hold pages nobody asks for again.
        db_.throughSmallCache([this, &keys, &fits] {
            if (!tableWalk_) {
                tableWalk_.emplace(db_.handle(), sql_.walk());
            }
            tableWalk_->restart();
            tableWalk_->bind(1, store_.firstRowid());
            tableWalk_->bind(2, store_.lastRowid());
            while (fits && tableWalk_->step()) {
                store_.add(*tableWalk_);
                fits = store_.expectedSize(keys.liveCount()) <= kMaxStored;
            }
            tableWalk_->restart();
        });
    } catch (const DbError&) {
        // Reading by key finds the same rows, or says what is wrong with them.
        db_.noteWriteFailure();
        tableWalk_.reset();
        fits = false;
    }
    if (!fits) {
        store_.clear();
        storeFailed_ = true;
    }
    return fits;
}

void RowCache::refresh(CachedRow& row) {
    readRow_.restart();
    readRow_.bind(1, row.key);
    row.exists = readRow_.step();
    row.values.clear();
    if (row.exists) {
        for (int i = 0; i < readRow_.columnCount(); ++i) {
            row.values.push_back(readRow_.column(i));
        }
        readRow_.restart();
    }
    row.fresh = true;
}
