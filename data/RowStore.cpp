/*
 * Packs table rows into large byte blocks and finds them again by their place in a key list.
 * start() builds the table that leads from a rowid to its place, add() encodes one row of the walk
 * and notes its block and offset in the place's slot, and values() decodes it by reading the same
 * tags in the same order. A slot without a block means that no row is kept there. start() has to
 * come before add(), and holds() has to be true before values() is called.
 */
#include "data/RowStore.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <sqlite3.h>

#include "data/KeyList.h"
#include "data/Statement.h"

namespace {

// Each value: a tag byte, then 8 bytes of a number, or a text's length and its bytes.
enum Tag : char { Null, Integer, Real, Text };

// Rowids may leave gaps (deleted rows), but a list far sparser than its range of
// rowids is better read by key.
constexpr std::int64_t kSpread = 4;

// Values are copied with memcpy because a number follows a one-byte tag and so may stand at an
// unaligned address.
template <typename T>
void put(char*& at, const T& value) {
    std::memcpy(at, &value, sizeof value);
    at += sizeof value;
}

template <typename T>
T get(const char*& at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
}

}  // namespace

bool RowStore::start(KeyList& keys, int fields) {
    clear();
    std::int64_t first = std::numeric_limits<std::int64_t>::max();
    std::int64_t last = std::numeric_limits<std::int64_t>::min();
    for (std::int64_t p = 0; p < keys.size(); ++p) {
        if (keys.isLive(p)) {
            first = std::min(first, keys.key(p));
            last = std::max(last, keys.key(p));
        }
    }
    // With 1000 live keys, rowids 1 to 4000 span 3999 and pass, while 1 to 4001 span 4000 and are
    // refused. Places are stored in 32 bits, hence the limit on the list's size. A refusal leaves
    // the store empty.
    const std::int64_t live = keys.liveCount();
    // As unsigned, the span of any two rowids fits.
    if (live == 0 || keys.size() >= std::numeric_limits<std::int32_t>::max() ||
        std::uint64_t(last) - std::uint64_t(first) >= std::uint64_t(kSpread * live)) {
        return false;
    }
    fields_ = fields;
    firstRowid_ = first;
    // One entry for each rowid in the range, as lastRowid() is told from the size: rowids 10 to 14
    // give five entries, and 10 + 5 - 1 is 14.
    placeOfRowid_.assign(std::size_t(last - first + 1), -1);
    for (std::int64_t p = 0; p < keys.size(); ++p) {
        if (keys.isLive(p)) {
            placeOfRowid_[std::size_t(keys.key(p) - first)] = std::int32_t(p);
        }
    }
    // Has a slot for dead places too, so that a place is the index itself. From here on empty() is
    // false, even before the first add().
    slots_.resize(std::size_t(keys.size()));
    return true;
}

void RowStore::add(const Statement& row) {
    const std::int64_t rowid = row.columnInteger(0);
    if (rowid < firstRowid_ || rowid > lastRowid()) {
        return;
    }
    const std::int32_t place = placeOfRowid_[std::size_t(rowid - firstRowid_)];
    if (place < 0) {
        return;
    }
    // Each column is asked of SQLite once: its size first, then its bytes.
    columns_.clear();
    // Has to match what the second loop writes, as reserve() gives exactly this much. An integer,
    // a null and the text abc take 9 + 1 + 8 = 18 bytes.
    std::size_t bytes = 0;
    for (int c = 1; c <= fields_; ++c) {
        Column& column = columns_.emplace_back();
        column.type = row.columnType(c);
        if (column.type == SQLITE_INTEGER || column.type == SQLITE_FLOAT) {
            column.number = c;
            bytes += 1 + 8;
        } else if (column.type != SQLITE_NULL) {
            // The view points into SQLite's memory, so the bytes are copied below, before the
            // statement moves on.
            column.text = row.columnText(c);
            bytes += 1 + sizeof(std::uint32_t) + std::size_t(column.text.size());
        } else {
            bytes += 1;
        }
    }
    char* at = reserve(bytes, slots_[std::size_t(place)]);
    ++kept_;
    for (const Column& column : columns_) {
        switch (column.type) {
            case SQLITE_NULL:
                put(at, Null);
                break;
            case SQLITE_INTEGER:
                put(at, Integer);
                put(at, row.columnInteger(column.number));
                break;
            case SQLITE_FLOAT:
                put(at, Real);
                put(at, row.columnReal(column.number));
                break;
            default:
                put(at, Text);
                put(at, std::uint32_t(column.text.size()));
                std::memcpy(at, column.text.data(), std::size_t(column.text.size()));
                at += column.text.size();
        }
    }
}

char* RowStore::reserve(std::size_t bytes, Slot& slot) {
    bytes_ += bytes;
    // A long row leaves filling_ alone, so the rows after it go on filling the current block.
    if (bytes > kBlock) {
        blocks_.emplace_back(new char[bytes]);
        slot = {std::uint32_t(blocks_.size() - 1), 0};
        return blocks_.back().get();
    }
    // With 262000 of the 262144 bytes used, a row of 200 starts a new block and the last 144 bytes
    // stay unused.
    if (filling_ == kNone || used_ + bytes > kBlock) {
        blocks_.emplace_back(new char[kBlock]);
        filling_ = std::uint32_t(blocks_.size() - 1);
        used_ = 0;
    }
    slot = {filling_, std::uint32_t(used_)};
    used_ += bytes;
    return blocks_[filling_].get() + slot.offset;
}

bool RowStore::holds(std::int64_t place) const {
    return place >= 0 && place < std::int64_t(slots_.size()) &&
           slots_[std::size_t(place)].block != kNone;
}

std::vector<Value> RowStore::values(std::int64_t place) const {
    const Slot& slot = slots_[std::size_t(place)];
    const char* at = blocks_[slot.block].get() + slot.offset;
    std::vector<Value> row;
    row.reserve(std::size_t(fields_));
    for (int c = 0; c < fields_; ++c) {
        switch (get<char>(at)) {
            case Null:
                row.emplace_back();
                break;
            case Integer:
                row.emplace_back(get<std::int64_t>(at));
                break;
            case Real:
                row.emplace_back(get<double>(at));
                break;
            default: {
                const auto length = get<std::uint32_t>(at);
                row.emplace_back(QString::fromUtf8(at, qsizetype(length)));
                at += length;
            }
        }
    }
    return row;
}

// Only the slot is emptied; the row's bytes stay in their block until clear().
void RowStore::forget(std::int64_t rowid) {
    if (rowid < firstRowid_ || rowid > lastRowid()) {
        return;
    }
    const std::int32_t place = placeOfRowid_[std::size_t(rowid - firstRowid_)];
    if (place >= 0) {
        slots_[std::size_t(place)].block = kNone;
    }
}

void RowStore::clear() {
    // Swaps, so that the memory goes back at once.
    std::vector<std::int32_t>().swap(placeOfRowid_);
    std::vector<Slot>().swap(slots_);
    std::vector<std::unique_ptr<char[]>>().swap(blocks_);
    filling_ = kNone;
    used_ = 0;
    bytes_ = 0;
    kept_ = 0;
    firstRowid_ = 0;
}

// 2048 rows kept in 204800 bytes are 100 bytes a row, so a million rows are expected to take
// 100000000. Below 1024 rows the bytes kept so far are returned, as a few long rows at the start
// would distort the estimate.
std::size_t RowStore::expectedSize(std::int64_t rows) const {
    constexpr std::int64_t kSample = 1024;
    if (kept_ < kSample || kept_ >= rows) {
        return bytes_;
    }
    return std::size_t(double(bytes_) / double(kept_) * double(rows));
}
