#include "data/WriteLog.h"

namespace {

// A reader further behind than this rebuilds what it saved; the log stays small.
constexpr std::size_t kKept = 4096;

}  // namespace

void WriteLog::record(const Entry& entry, std::int64_t before, std::int64_t after) {
    entries_.push_back({entry, before, after});
    if (entries_.size() > kKept) {
        entries_.pop_front();
        ++first_;
    }
}

WriteLog::Mark WriteLog::now(std::int64_t changes, std::int64_t rollbacks) const {
    return {end(), changes, rollbacks};
}

bool WriteLog::catchUp(Mark& mark, std::int64_t changes, std::int64_t rollbacks,
                       const std::function<void(const Entry&)>& apply) const {
    const Mark from = mark;
    mark = now(changes, rollbacks);
    if (from.rollbacks != rollbacks) {
        return false;
    }
    if (from.changes == changes) {
        return true;  // nothing was written at all
    }
    if (from.next < first_) {
        return false;
    }
    // Every change since the mark must be one logged write of exactly one row;
    // anything else (a trigger's rows, SQL run directly) may have touched any row.
    std::int64_t count = from.changes;
    for (std::int64_t i = from.next; i < end(); ++i) {
        const Logged& logged = entries_[std::size_t(i - first_)];
        if (logged.before != count || logged.after != count + 1) {
            return false;
        }
        count = logged.after;
    }
    if (count != changes) {
        return false;
    }
    for (std::int64_t i = from.next; i < end(); ++i) {
        apply(entries_[std::size_t(i - first_)].entry);
    }
    return true;
}
