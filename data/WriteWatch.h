#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QString>

#include "data/WriteLog.h"

class Database;
class KeyList;

// Keeps what one recordset saved (rows, matches of finds, its keys) true through the
// writes made on its connection. Every write of a recordset is logged; catching up
// hands over the logged writes to its table since it last looked, one row each, or
// tells that the file changed past the log, when everything saved must go. The keys it
// added or removed inside a transaction are checked against the file again once a
// rollback may have undone them.
class WriteWatch {
public:
    // owner: the recordset that watches; table: its base table as the file spells it.
    WriteWatch(Database& db, const QString& table, const void* owner);

    // Nothing was written or rolled back since the last look.
    bool upToDate() const;

    // Runs rowWritten for every logged write to the table since the last look: the row's
    // key and, for a write of the owner's own, its place in the owner's list. False when
    // the file changed past the log since then; rowWritten then ran for nothing.
    bool catchUp(
        const std::function<void(std::int64_t key, std::optional<std::int64_t> place)>& rowWritten);
    // After a rollback, each key the owner added or removed since its transaction began
    // is live exactly when stored tells that its row is in the file.
    void takeBackRolledBack(KeyList& keys, const std::function<bool(std::int64_t key)>& stored);

    // The owner wrote the row key, at place in its list; changesBefore: the connection's
    // count of changes before the write.
    void wrote(std::int64_t key, std::int64_t place, std::int64_t changesBefore);
    // The owner's list gained or lost the key at place.
    void keyAdded(std::int64_t place) { noteKeyChange(place, true); }
    void keyRemoved(std::int64_t place) { noteKeyChange(place, false); }

private:
    void noteKeyChange(std::int64_t place, bool added);

    Database& db_;
    QString table_;  // in lower case, as the write log names it
    const void* owner_;
    WriteLog::Mark mark_;
    // Places the owner added or removed inside a transaction, to be checked again
    // when it is rolled back.
    struct KeyChange {
        std::int64_t place;
        bool added;
    };
    std::vector<KeyChange> keyChanges_;
    std::int64_t seenRollbacks_ = 0;
};
