#pragma once

#include <cstdint>
#include <vector>

// The ordered row keys of a dynaset. A deleted key keeps its place (so places
// held elsewhere stay valid) and is skipped by every walk; added keys go at the
// end. The nearest live place either way is found in near constant time, so
// walking over many deleted records costs no more than walking over live ones.
class KeyList {
public:
    void append(std::int64_t key);
    void remove(std::int64_t place);
    // Brings a removed place back (a rolled-back delete); costs a pass over the list.
    void revive(std::int64_t place);

    std::int64_t size() const { return std::int64_t(keys_.size()); }
    std::int64_t liveCount() const { return live_; }
    std::int64_t key(std::int64_t place) const { return keys_[std::size_t(place)]; }
    bool isLive(std::int64_t place) const;

    // The first live place at or after place (size() when none).
    std::int64_t liveFrom(std::int64_t place);
    // The last live place at or before place (-1 when none).
    std::int64_t liveUpTo(std::int64_t place);

private:
    bool anyRemoved() const { return live_ != size(); }
    void relink();
    static std::int64_t root(std::vector<std::int64_t>& parent, std::int64_t i);

    std::vector<std::int64_t> keys_;
    std::vector<bool> live_flags_;
    // Union-find links, made at the first removal (a list nobody deleted from
    // needs none): a live place points to itself, a deleted one towards its
    // neighbour. forward_ has a sentinel at size(); backward_ is shifted by one
    // with a sentinel at 0 standing for place -1.
    std::vector<std::int64_t> forward_;
    std::vector<std::int64_t> backward_;
    std::int64_t live_ = 0;
};
