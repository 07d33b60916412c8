/*
 * Ties one recordset to its connection's write log. Its own writes are logged through wrote, and
 * catchUp replays what was logged since mark_. Key changes made inside a transaction are noted
 * separately, for a rollback can undo them.
 */
#include "data/WriteWatch.h"

#include "data/Database.h"
#include "data/KeyList.h"

WriteWatch::WriteWatch(Database& db, const QString& table, const void* owner)
    : db_(db),
      table_(table.toLower()),
      owner_(owner),
      mark_(db.writes().now(db.changes(), db.rollbacks())),
      seenRollbacks_(db.rollbacks()) {}

bool WriteWatch::upToDate() const {
    // Noted key changes count as unfinished business, even when both counters stand still.
    return mark_.changes == db_.changes() && mark_.rollbacks == db_.rollbacks() &&
           keyChanges_.empty();
}

bool WriteWatch::catchUp(
    const std::function<void(std::int64_t key, std::optional<std::int64_t> place)>& rowWritten) {
    return db_.writes().catchUp(
        mark_, db_.changes(), db_.rollbacks(), [&](const WriteLog::Entry& e) {
            if (e.table != table_) {
                return;
            }
            // A place is an index into the writer's own list, so another recordset's is withheld.
            rowWritten(e.key,
                       e.writer == owner_ ? std::optional<std::int64_t>(e.place) : std::nullopt);
        });
}

void WriteWatch::takeBackRolledBack(KeyList& keys,
                                    const std::function<bool(std::int64_t key)>& stored) {
    if (seenRollbacks_ != db_.rollbacks()) {
        seenRollbacks_ = db_.rollbacks();
        for (const KeyChange& change : keyChanges_) {
            const bool inFile = stored(keys.key(change.place));
            if (change.added && !inFile) {
                keys.remove(change.place);
            } else if (!change.added && inFile) {
                keys.revive(change.place);
            }
        }
    }
    // Once no transaction is open, no rollback can undo the noted changes any more.
    if (!db_.inTransaction()) {
        keyChanges_.clear();
    }
}

void WriteWatch::wrote(std::int64_t key, std::int64_t place, std::int64_t changesBefore) {
    // The count after is read here, so this must follow the write at once: a further change in
    // between would make the entry span two, and readers would lose their marks.
    db_.writes().record({table_, key, owner_, place}, changesBefore, db_.changes());
}

void WriteWatch::noteKeyChange(std::int64_t place, bool added) {
    if (db_.inTransaction()) {
        keyChanges_.push_back({place, added});
    }
}
