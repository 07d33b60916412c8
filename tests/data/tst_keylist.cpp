// The ordered keys of a dynaset: removed places keep their place, and the nearest
// live place either way is found across any run of removed ones.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "data/KeyList.h"

namespace {

// Drives a KeyList through scripted steps and compares it with a plain model: a vector holding the
// expected keys and a set holding the places expected to be live. A case first appends its
// starting keys, then applies its steps in order, and the answers are checked once the last step
// is done. Walk steps in between ask for live places early, so that later removals, revivals and
// appends meet shortcuts already made.
enum class Op { Remove, Revive, Append, Walk };

struct Step {
    Op op;
    // Walk takes no argument and leaves this at 0.
    std::int64_t arg = 0;  // a place, or the key appended
};

// Every answer a walk can ask for, so that the shortcuts a walk leaves are in place
// for the steps after it.
void walkEverywhere(KeyList& keys) {
    // Starts one before the first place and ends one past the last, so the ends of the list are
    // walked too. The answers are dropped; asking is what counts.
    for (std::int64_t p = -1; p <= keys.size(); ++p) {
        keys.liveFrom(p);
        keys.liveUpTo(p);
    }
}

}  // namespace

TEST(KeyList, RemovedAndRevivedPlacesAndTheLiveOnesAroundThem) {
    const struct {
        const char* name;
        int size;  // keys 100, 101... at places 0, 1...
        std::vector<Step> steps;
        // Places below the final size that are missing here are expected to be removed.
        std::set<std::int64_t> live;
    } cases[] = {
        {"nothing removed", 5, {}, {0, 1, 2, 3, 4}},
        {"a run in the middle", 6, {{Op::Remove, 1}, {Op::Remove, 3}, {Op::Remove, 2}}, {0, 4, 5}},
        {"the first and the last", 5, {{Op::Remove, 0}, {Op::Remove, 4}}, {1, 2, 3}},
        {"everything",
         4,
         {{Op::Remove, 2}, {Op::Remove, 0}, {Op::Walk}, {Op::Remove, 3}, {Op::Remove, 1}},
         {}},
        {"one place twice", 5, {{Op::Remove, 2}, {Op::Remove, 2}}, {0, 1, 3, 4}},
        {"places outside the list", 3, {{Op::Remove, -1}, {Op::Remove, 3}}, {0, 1, 2}},
        {"revived inside a run walked over",
         7,
         {{Op::Remove, 1},
          {Op::Remove, 2},
          {Op::Remove, 3},
          {Op::Remove, 4},
          {Op::Walk},
          {Op::Revive, 3}},
         {0, 3, 5, 6}},
        {"revived, removed again",
         5,
         {{Op::Remove, 1},
          {Op::Remove, 2},
          {Op::Walk},
          {Op::Revive, 1},
          {Op::Walk},
          {Op::Remove, 1}},
         {0, 3, 4}},
        {"revive of a live place or one outside does nothing",
         3,
         {{Op::Revive, 1}, {Op::Revive, -1}, {Op::Revive, 3}},
         {0, 1, 2}},
        {"appended after removals at the end",
         5,
         {{Op::Remove, 3}, {Op::Remove, 4}, {Op::Walk}, {Op::Append, 900}, {Op::Append, 901}},
         {0, 1, 2, 5, 6}},
        {"appended, then removed",
         3,
         {{Op::Remove, 0}, {Op::Append, 900}, {Op::Walk}, {Op::Remove, 3}, {Op::Remove, 2}},
         {1}},
        {"appended to an empty list", 0, {{Op::Append, 900}, {Op::Append, 901}}, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyList keys;
        std::vector<std::int64_t> expectedKeys;
        for (int p = 0; p < c.size; ++p) {
            keys.append(100 + p);
            expectedKeys.push_back(100 + p);
        }
        for (const Step& s : c.steps) {
            switch (s.op) {
                case Op::Remove:
                    keys.remove(s.arg);
                    break;
                case Op::Revive:
                    keys.revive(s.arg);
                    // A revival has to undo what a walk remembered. With places 1 to 4 of 7
                    // removed and walked, liveFrom(1) is 5; after place 3 is revived it must be 3,
                    // and liveUpTo(4) must go from 0 to 3.
                    break;
                case Op::Append:
                    keys.append(s.arg);
                    // Removal leaves the model's keys alone, so a new key goes after removed
                    // places: with 3 and 4 of 5 removed, 900 lands at place 5.
                    expectedKeys.push_back(s.arg);
                    break;
                case Op::Walk:
                    walkEverywhere(keys);
                    break;
            }
        }
        const auto size = std::int64_t(expectedKeys.size());
        // Must hold before the loops below, which use this size to index the model.
        ASSERT_EQ(keys.size(), size);
        EXPECT_EQ(keys.liveCount(), std::int64_t(c.live.size()));
        for (std::int64_t p = 0; p < size; ++p) {
            // Removed places are asked as well, and still give their key.
            EXPECT_EQ(keys.key(p), expectedKeys[std::size_t(p)]) << "place " << p;
        }
        // Asked twice over, as a walk asks again after the first answers made shortcuts.
        for (int round = 0; round < 2; ++round) {
            for (std::int64_t p = -2; p <= size + 1; ++p) {
                // The first live place at or after p; upper_bound gives the first one beyond p, so
                // the one before it is the last at or below p. With {0, 4, 5} live and p = 2,
                // these lead to 4 and 0.
                const auto from = c.live.lower_bound(p);
                const auto upTo = c.live.upper_bound(p);
                EXPECT_EQ(keys.isLive(p), c.live.count(p) == 1) << "place " << p;
                // The size of the list stands for no live place ahead, and -1 for none behind.
                // With everything removed from a list of 4, the answers are 4 and -1 wherever the
                // search starts.
                EXPECT_EQ(keys.liveFrom(p), from == c.live.end() ? size : *from)
                    << "liveFrom " << p;
                EXPECT_EQ(keys.liveUpTo(p), upTo == c.live.begin() ? -1 : *std::prev(upTo))
                    << "liveUpTo " << p;
            }
        }
    }
}
