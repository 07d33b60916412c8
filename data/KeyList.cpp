/*
 * Stores row keys by place and finds the nearest live place through two link arrays, one for each
 * direction. remove() points a place at its neighbour, and root() follows such links to a live
 * place or a sentinel, shortening them on the way. The live flags are the truth from which
 * relink() can rebuild both arrays.
 */
#include "data/KeyList.h"

void KeyList::append(std::int64_t key) {
    keys_.push_back(key);
    live_flags_.push_back(true);
    if (anyRemoved()) {
        // The old forward sentinel becomes the new live place; anything that led
        // to the end now leads to it.
        forward_.push_back(std::int64_t(forward_.size()));
        backward_.push_back(std::int64_t(backward_.size()));
    }
    ++live_;
}

void KeyList::remove(std::int64_t place) {
    // Removing a place twice must not lower the live count twice.
    if (!isLive(place)) {
        return;
    }
    if (!anyRemoved()) {
        relink();
    }
    live_flags_[std::size_t(place)] = false;
    forward_[std::size_t(place)] = place + 1;
    backward_[std::size_t(place + 1)] = place;
    --live_;
}

void KeyList::revive(std::int64_t place) {
    if (place < 0 || place >= size() || isLive(place)) {
        return;
    }
    live_flags_[std::size_t(place)] = true;
    ++live_;
    // Shortened links may jump over the revived place, so all are rebuilt. With 3 and 4 deleted, a
    // walk from 3 leaves 3 pointing to 5, and 4 would be missed.
    relink();
}

// The links as a run of removes leaves them, without the shortcuts walks took.
void KeyList::relink() {
    forward_.resize(std::size_t(size()) + 1);
    backward_.resize(std::size_t(size()) + 1);
    forward_[std::size_t(size())] = size();
    backward_[0] = 0;
    for (std::int64_t p = 0; p < size(); ++p) {
        const bool live = live_flags_[std::size_t(p)];
        forward_[std::size_t(p)] = live ? p : p + 1;
        backward_[std::size_t(p + 1)] = live ? p + 1 : p;
    }
}

bool KeyList::isLive(std::int64_t place) const {
    return place >= 0 && place < size() && live_flags_[std::size_t(place)];
}

std::int64_t KeyList::liveFrom(std::int64_t place) {
    if (place >= size()) {
        return size();
    }
    place = place < 0 ? 0 : place;
    return anyRemoved() ? root(forward_, place) : place;
}

std::int64_t KeyList::liveUpTo(std::int64_t place) {
    if (place < 0) {
        return -1;
    }
    place = place >= size() ? size() - 1 : place;
    // Place p has index p + 1 here. With places 0 and 1 deleted, a walk from 1 goes from index 2
    // to 0, giving -1.
    return anyRemoved() ? root(backward_, place + 1) - 1 : place;
}

std::int64_t KeyList::root(std::vector<std::int64_t>& parent, std::int64_t i) {
    while (parent[std::size_t(i)] != i) {
        // Path halving keeps later walks short.
        parent[std::size_t(i)] = parent[std::size_t(parent[std::size_t(i)])];
        i = parent[std::size_t(i)];
    }
    return i;
}
