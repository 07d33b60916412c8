#include "data/Recordset.h"

#include <algorithm>
#include <array>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <QRegularExpression>

#include <sqlite3.h>

#include "data/Database.h"
#include "data/DbError.h"
#include "data/KeyList.h"
#include "data/RowStore.h"
#include "data/SourceQuery.h"
#include "data/Statement.h"
#include "data/Transaction.h"

namespace {

struct Field {
    QString name;   // as the table spells it
    int width = 0;  // a fixed-width text field (CHAR(n)); 0 for any other
};

// CHAR(n) and its spellings declare a fixed width; VARCHAR and TEXT do not.
int fixedWidth(const QString& declaredType) {
    static const QRegularExpression fixed(
        QStringLiteral(R"(^\s*N?CHAR(ACTER)?\s*\(\s*(\d+)\s*\)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = fixed.match(declaredType);
    return m.hasMatch() ? m.captured(2).toInt() : 0;
}

// Keys asked of the key query at a time, and keys read or tested in one statement.
constexpr int kPage = 256;
constexpr int kBatch = 64;
constexpr std::size_t kKeptConditions = 8;
// Bytes of rows a walk through the table keeps at most (a million customers as the
// search lists them take half of it); a larger list is read by key.
constexpr std::size_t kMaxStored = 96u << 20;
// A condition met by at most this many rows of a whole table is answered by one
// query (SQLite may use an index) instead of record by record.
constexpr int kFewCandidates = 1024;

QString parameterList(int count) {
    QStringList list;
    for (int i = 1; i <= count; ++i) {
        list << QStringLiteral("?%1").arg(i);
    }
    return list.join(QLatin1String(", "));
}

// The records meeting one find condition among the places tested so far, a run
// from..to of the key list. It is kept true through writes: each logged write
// tests its row again; anything else makes it start over.
struct ConditionMatches {
    ConditionMatches(QString text, Statement batch, Statement row)
        : condition(std::move(text)), batchTest(std::move(batch)), rowTest(std::move(row)) {}
    QString condition;
    Statement batchTest;  // which of kBatch keys meet the condition
    Statement rowTest;    // does the record with key ?1 meet it
    std::set<std::int64_t> places;
    std::int64_t from = 0;
    std::int64_t to = 0;
    // Over a whole table, every key that meets the condition, when they are few.
    std::optional<std::unordered_set<std::int64_t>> candidates;
    bool candidatesAsked = false;

    void forget() {
        places.clear();
        from = to = 0;
        candidates.reset();
        candidatesAsked = false;
    }
    bool tested(std::int64_t place) const { return place >= from && place < to; }
};

// A record of the last batch read: its values, or that it is gone.
struct CachedRow {
    std::int64_t place = -1;
    std::int64_t key = 0;
    bool fresh = true;
    bool exists = false;
    std::vector<Value> values;
};

}  // namespace

struct Recordset::Impl {
    enum class Where { BOF, Record, EOF_ };
    enum class Buffer { None, Edit, Add };

    std::shared_ptr<Database> db;
    QString source;
    QString table;     // as the file spells it
    QString tableKey;  // in lower case, as the write log names it
    std::vector<Field> fields;
    // The names asked for last, as spelled: forms ask for the same few again and
    // again, and an exact comparison is cheaper than one that ignores case.
    struct NameSeen {
        QString name;
        std::size_t field = 0;
    };
    mutable std::array<NameSeen, 16> namesSeen{};
    mutable std::size_t nextNameSeen = 0;
    mutable std::size_t lastRow = 0;  // the cached row found last
    bool coversTable = false;
    bool readOnly = false;

    // The keys arrive in pages from the key query as moves and finds reach them.
    KeyList keys;
    std::optional<Statement> keyQuery;  // open until every key has come
    std::int64_t changesAtKeyQuery = 0;
    bool dedupe = false;  // a write since the query began may bring a key twice
    std::unordered_set<std::int64_t> loadedKeys;
    std::unordered_map<std::int64_t, std::int64_t> placeOfKey;  // built on first need
    bool placeOfKeyBuilt = false;

    Where where = Where::BOF;
    std::int64_t place = -1;
    bool startPending = true;  // the first record is current, not looked up yet
    bool noMatch = false;

    Buffer mode = Buffer::None;
    std::vector<Value> buffer;
    std::vector<bool> changed;

    std::optional<Statement> readRow;
    std::optional<Statement> readBatch;
    // A walk through a list of most of the table reads the table once, in the order
    // it is stored, and keeps the rows until the walk is through.
    RowStore store;
    QString tableWalkText;
    std::optional<Statement> tableWalk;
    bool storeFailed = false;     // the walk through the table failed: rows come by key
    std::int64_t tableRows = -1;  // counted on first need
    std::vector<CachedRow> rows;  // by place, ascending

    std::list<ConditionMatches> finds;  // the most recently used first
    std::map<QString, Statement> writes;

    WriteLog::Mark mark;
    // Places this recordset added or removed inside a transaction, to be checked
    // again when it is rolled back.
    struct KeyChange {
        std::int64_t place;
        bool added;
    };
    std::vector<KeyChange> keyChanges;
    std::int64_t seenRollbacks = 0;

    sqlite3* handle() const { return db->handle(); }
    void requireWritable(const char* operation) const;
    QString quotedTable() const { return quoteIdentifier(table); }
    [[noreturn]] void sourceError(const DbError& e) const {
        throw DbError(QStringLiteral("Record source \"%1\": %2").arg(source, e.message()),
                      e.code());
    }

    void open(const SourceQuery& query);
    void loadFields(const SourceQuery& query);

    bool loadPage();
    void loadAll();
    void appendKey(std::int64_t key);
    std::int64_t liveFrom(std::int64_t from);
    bool isEmpty() { return liveFrom(0) >= keys.size(); }
    std::int64_t placeOf(std::int64_t key);
    std::vector<std::int64_t> nextPlaces(std::int64_t from, bool loadMore);

    void sync();
    void forgetSaved();
    void takeBackRolledBack();
    void applyWrite(const WriteLog::Entry& entry);
    void logWrite(std::int64_t key, std::int64_t at, std::int64_t before);
    void noteKeyChange(std::int64_t at, bool added);

    std::size_t fieldIndex(const QString& name) const;
    void requireCurrent() const;
    [[noreturn]] void noCurrentRecord() const;
    // Every move drops an edit buffer that was not stored.
    void beginMove() {
        mode = Buffer::None;
        sync();
    }
    // Makes a live place current, or stands beyond the records when there is none.
    void moveTo(std::int64_t at, Where beyond) {
        if (keys.isLive(at)) {
            place = at;
            where = Where::Record;
        } else {
            where = beyond;
        }
    }
    const std::vector<Value>& currentRow();
    CachedRow* cachedRow(std::int64_t at);
    void readRowsFrom(std::int64_t at);
    bool readRowsFromStore(std::int64_t at);
    bool worthStoring(std::int64_t at);
    bool fillStore();
    bool mostOfTable();
    void refresh(CachedRow& row);
    Value fitted(const Field& field, const Value& value) const;

    ConditionMatches& matchesOf(const QString& condition);
    bool rowMeets(ConditionMatches& m, std::int64_t key);
    void askCandidates(ConditionMatches& m);
    bool extend(ConditionMatches& m);
    void find(const QString& condition, std::int64_t from);

    Statement& cachedStatement(const QString& sql);
    void runWrite(Statement& write, std::int64_t key, const QString& refused);
    bool rowExists(std::int64_t key);
    std::int64_t insertRow();
    void updateRow(std::int64_t key);
};

// ---- opening ---------------------------------------------------------------

void Recordset::Impl::open(const SourceQuery& query) {
    Statement name(handle(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                            "AND name = ?1 COLLATE NOCASE"));
    name.bind(1, Value(query.table()));
    if (!name.step()) {
        throw DbError(QStringLiteral("Record source \"%1\": no table %2 in %3")
                          .arg(source, query.table(), db->path()));
    }
    table = name.column(0).text();
    tableKey = table.toLower();
    name.restart();
    loadFields(query);
    coversTable = query.coversTable();

    QStringList columns;
    for (const Field& f : fields) {
        columns << quoteIdentifier(f.name);
    }
    const QString list = columns.join(QLatin1String(", "));
    readRow.emplace(handle(),
                    QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1").arg(list, quotedTable()));
    readBatch.emplace(handle(), QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid IN (%3)")
                                    .arg(list, quotedTable(), parameterList(kBatch)));
    tableWalkText =
        QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid")
            .arg(list, quotedTable());
    try {
        keyQuery.emplace(handle(), query.keyQuery());
    } catch (const DbError& e) {
        sourceError(e);
    }
    changesAtKeyQuery = db->changes();
    mark = db->writes().now(db->changes(), db->rollbacks());
    seenRollbacks = db->rollbacks();
    // A query's condition can fail only on its rows (a malformed pattern): its
    // first page comes now, so that Refresh reports it. A bare table waits.
    if (!query.isTableName()) {
        loadPage();
    }
}

void Recordset::Impl::loadFields(const SourceQuery& query) {
    std::vector<Field> all;
    Statement info(handle(), QStringLiteral("SELECT name, type FROM pragma_table_info(?1)"));
    info.bind(1, Value(table));
    while (info.step()) {
        all.push_back({info.column(0).text(), fixedWidth(info.column(1).text())});
    }
    if (query.allFields()) {
        fields = all;
        return;
    }
    for (const QString& wanted : query.fieldNames()) {
        const auto it = std::find_if(all.begin(), all.end(), [&](const Field& f) {
            return f.name.compare(wanted, Qt::CaseInsensitive) == 0;
        });
        if (it == all.end()) {
            throw DbError(QStringLiteral("Record source \"%1\": no field %2 in table %3")
                              .arg(source, wanted, table));
        }
        fields.push_back(*it);
    }
}

// ---- keys ------------------------------------------------------------------

// False once every key has come.
bool Recordset::Impl::loadPage() {
    if (!keyQuery) {
        return false;
    }
    // SQLite may or may not show a query that is under way the rows written since
    // it began; a row moved ahead of it would then come twice.
    if (!dedupe && db->changes() != changesAtKeyQuery) {
        dedupe = true;
        for (std::int64_t p = 0; p < keys.size(); ++p) {
            loadedKeys.insert(keys.key(p));
        }
    }
    try {
        for (int n = 0; n < kPage; ++n) {
            if (!keyQuery->step()) {
                keyQuery.reset();
                loadedKeys.clear();
                return true;
            }
            const std::int64_t key = keyQuery->columnInteger(0);
            if (!dedupe || loadedKeys.insert(key).second) {
                appendKey(key);
            }
        }
    } catch (const DbError& e) {
        keyQuery.reset();
        sourceError(e);
    }
    return true;
}

void Recordset::Impl::loadAll() {
    while (loadPage()) {
    }
}

void Recordset::Impl::appendKey(std::int64_t key) {
    keys.append(key);
    if (placeOfKeyBuilt) {
        placeOfKey.emplace(key, keys.size() - 1);
    }
}

// The first live place at or after from, loading keys as needed; keys.size() when
// there is none.
std::int64_t Recordset::Impl::liveFrom(std::int64_t from) {
    for (;;) {
        const std::int64_t found = keys.liveFrom(from);
        if (found < keys.size() || !loadPage()) {
            return found < keys.size() ? found : keys.size();
        }
    }
}

// Where a key stands in the keys loaded so far; -1 when it is not among them.
std::int64_t Recordset::Impl::placeOf(std::int64_t key) {
    if (!placeOfKeyBuilt) {
        placeOfKey.reserve(std::size_t(keys.size()));
        for (std::int64_t p = 0; p < keys.size(); ++p) {
            placeOfKey.emplace(keys.key(p), p);
        }
        placeOfKeyBuilt = true;
    }
    const auto it = placeOfKey.find(key);
    return it == placeOfKey.end() ? -1 : it->second;
}

// Up to kBatch live places from from on; loadMore fetches keys not yet loaded.
std::vector<std::int64_t> Recordset::Impl::nextPlaces(std::int64_t from, bool loadMore) {
    std::vector<std::int64_t> places;
    for (std::int64_t p = loadMore ? liveFrom(from) : keys.liveFrom(from);
         p < keys.size() && int(places.size()) < kBatch;
         p = loadMore ? liveFrom(p + 1) : keys.liveFrom(p + 1)) {
        places.push_back(p);
    }
    return places;
}

// ---- what others wrote -----------------------------------------------------

// Brings what this recordset saved up to date with every write since it last
// looked, and settles its first record.
void Recordset::Impl::sync() {
    if (!startPending && mark.changes == db->changes() && mark.rollbacks == db->rollbacks() &&
        keyChanges.empty()) {
        return;  // nothing was written since: the walk's common case
    }
    const bool known = db->writes().catchUp(mark, db->changes(), db->rollbacks(),
                                            [this](const WriteLog::Entry& e) { applyWrite(e); });
    if (!known) {
        forgetSaved();
    }
    if (seenRollbacks != db->rollbacks()) {
        seenRollbacks = db->rollbacks();
        takeBackRolledBack();
    }
    if (!db->inTransaction()) {
        keyChanges.clear();
    }
    if (startPending) {
        startPending = false;
        const std::int64_t first = liveFrom(0);
        if (first < keys.size()) {
            where = Where::Record;
            place = first;
        }
    }
}

void Recordset::Impl::forgetSaved() {
    rows.clear();
    store.clear();
    for (ConditionMatches& m : finds) {
        m.forget();
    }
}

// The records this recordset added or removed inside a rolled-back transaction
// are what the file now says they are.
void Recordset::Impl::takeBackRolledBack() {
    for (const KeyChange& change : keyChanges) {
        Statement& exists =
            cachedStatement(QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?1").arg(quotedTable()));
        exists.bind(1, keys.key(change.place));
        const bool stored = exists.step();
        exists.restart();
        if (change.added && !stored) {
            keys.remove(change.place);
        } else if (!change.added && stored) {
            keys.revive(change.place);
        }
    }
}

// One row of a table was written: only what involves that row can have changed.
void Recordset::Impl::applyWrite(const WriteLog::Entry& e) {
    if (e.table != tableKey) {
        return;
    }
    for (CachedRow& row : rows) {
        if (row.key == e.key) {
            row.fresh = false;
        }
    }
    if (!store.empty()) {
        store.forget(e.key);
    }
    std::optional<std::int64_t> at;
    for (ConditionMatches& m : finds) {
        std::optional<bool> meets;
        if (m.candidates) {
            meets = rowMeets(m, e.key);
            if (*meets) {
                m.candidates->insert(e.key);
            } else {
                m.candidates->erase(e.key);
            }
        }
        if (m.to <= m.from) {
            continue;
        }
        if (!at) {
            at = e.writer == this ? e.place : placeOf(e.key);
        }
        if (!m.tested(*at)) {
            continue;
        }
        if (!meets) {
            meets = rowMeets(m, e.key);
        }
        if (*meets) {
            m.places.insert(*at);
        } else {
            m.places.erase(*at);
        }
    }
}

void Recordset::Impl::logWrite(std::int64_t key, std::int64_t at, std::int64_t before) {
    db->writes().record({tableKey, key, this, at}, before, db->changes());
}

void Recordset::Impl::noteKeyChange(std::int64_t at, bool added) {
    if (db->inTransaction()) {
        keyChanges.push_back({at, added});
    }
}

// ---- reading ---------------------------------------------------------------

std::size_t Recordset::Impl::fieldIndex(const QString& name) const {
    for (const NameSeen& seen : namesSeen) {
        if (seen.name == name) {
            return seen.field;
        }
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name.size() == name.size() &&
            fields[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            namesSeen[nextNameSeen++ % namesSeen.size()] = {name, i};
            return i;
        }
    }
    throw DbError(QStringLiteral("No field %1 in the records of \"%2\"").arg(name, source));
}

void Recordset::Impl::requireCurrent() const {
    if (where != Where::Record || !keys.isLive(place)) {
        noCurrentRecord();
    }
}

void Recordset::Impl::noCurrentRecord() const {
    throw DbError(QStringLiteral("No current record in \"%1\"").arg(source));
}

const std::vector<Value>& Recordset::Impl::currentRow() {
    sync();
    requireCurrent();
    CachedRow* row = cachedRow(place);
    if (!row) {
        readRowsFrom(place);
        row = cachedRow(place);
    }
    if (!row->fresh) {
        refresh(*row);
    }
    if (!row->exists) {
        throw DbError(QStringLiteral("The current record of \"%1\" has been deleted").arg(source));
    }
    return row->values;
}

CachedRow* Recordset::Impl::cachedRow(std::int64_t at) {
    // A walk asks for the row after the one it read last.
    for (std::size_t i : {lastRow, lastRow + 1}) {
        if (i < rows.size() && rows[i].place == at && rows[i].key == keys.key(at)) {
            lastRow = i;
            return &rows[i];
        }
    }
    const auto it =
        std::lower_bound(rows.begin(), rows.end(), at,
                         [](const CachedRow& r, std::int64_t p) { return r.place < p; });
    if (it == rows.end() || it->place != at || it->key != keys.key(at)) {
        return nullptr;
    }
    lastRow = std::size_t(it - rows.begin());
    return &*it;
}

// Reads the record at a place and the loaded ones after it in one statement, as a
// walk forwards will want them next.
void Recordset::Impl::readRowsFrom(std::int64_t at) {
    if (readRowsFromStore(at)) {
        return;
    }
    rows.clear();
    for (const std::int64_t p : nextPlaces(at, false)) {
        CachedRow& row = rows.emplace_back();
        row.place = p;
        row.key = keys.key(p);
    }
    readBatch->restart();
    for (int i = 0; i < kBatch; ++i) {
        readBatch->bind(i + 1, rows[std::min(std::size_t(i), rows.size() - 1)].key);
    }
    std::vector<std::pair<std::int64_t, std::size_t>> byKey;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        byKey.emplace_back(rows[i].key, i);
    }
    std::sort(byKey.begin(), byKey.end());
    while (readBatch->step()) {
        const std::int64_t key = readBatch->columnInteger(0);
        auto it = std::lower_bound(byKey.begin(), byKey.end(), std::make_pair(key, std::size_t{0}));
        for (; it != byKey.end() && it->first == key; ++it) {
            CachedRow& row = rows[it->second];
            row.exists = true;
            row.values.reserve(fields.size());
            for (std::size_t c = 0; c < fields.size(); ++c) {
                row.values.push_back(readBatch->column(int(c) + 1));
            }
        }
    }
}

// Whether the records are most of the table's rows: only then does running the
// source's query again cost little more than reading its rows by key.
bool Recordset::Impl::mostOfTable() {
    if (tableRows < 0) {
        // The greatest rowid is at hand without reading the table, and counts deleted
        // rows as well: it never makes a part look like most of the table.
        Statement count(handle(), QStringLiteral("SELECT max(rowid) FROM %1").arg(quotedTable()));
        tableRows = count.step() ? count.columnInteger(0) : 0;
        count.restart();
    }
    return keys.size() * 2 >= tableRows;
}

// Rows of the store from a place on, as many as a batch by key would read.
bool Recordset::Impl::readRowsFromStore(std::int64_t at) {
    if (store.empty() && (!worthStoring(at) || !fillStore())) {
        return false;
    }
    if (!store.holds(at)) {
        return false;
    }
    rows.clear();
    std::int64_t p = at;
    while (int(rows.size()) < kBatch && (p = keys.liveFrom(p)) < keys.size() && store.holds(p)) {
        CachedRow& row = rows.emplace_back();
        row.place = p;
        row.key = keys.key(p);
        row.exists = true;
        row.values = store.values(p);
        ++p;
    }
    if (p >= keys.size()) {
        store.clear();  // the walk is through
    }
    lastRow = 0;
    return true;
}

// Worth it for a long list whose keys have all come, read from its first record on,
// that holds most of the table.
bool Recordset::Impl::worthStoring(std::int64_t at) {
    return !storeFailed && !keyQuery && keys.size() >= 4 * kBatch && at == keys.liveFrom(0) &&
           mostOfTable();
}

bool Recordset::Impl::fillStore() {
    if (!store.start(keys, int(fields.size()))) {
        return false;
    }
    bool fits = true;
    try {
        // Each page is read once: a big cache would only hold pages nobody asks for again.
        db->throughSmallCache([this, &fits] {
            if (!tableWalk) {
                tableWalk.emplace(handle(), tableWalkText);
            }
            tableWalk->restart();
            tableWalk->bind(1, store.firstRowid());
            tableWalk->bind(2, store.lastRowid());
            while (fits && tableWalk->step()) {
                store.add(*tableWalk);
                fits = store.expectedSize(keys.liveCount()) <= kMaxStored;
            }
            tableWalk->restart();
        });
    } catch (const DbError&) {
        // Reading by key finds the same rows, or says what is wrong with them.
        db->noteWriteFailure();
        tableWalk.reset();
        fits = false;
    }
    if (!fits) {
        store.clear();
        storeFailed = true;
    }
    return fits;
}

void Recordset::Impl::refresh(CachedRow& row) {
    readRow->restart();
    readRow->bind(1, row.key);
    row.exists = readRow->step();
    row.values.clear();
    if (row.exists) {
        for (int i = 0; i < readRow->columnCount(); ++i) {
            row.values.push_back(readRow->column(i));
        }
        readRow->restart();
    }
    row.fresh = true;
}

// ---- finding ---------------------------------------------------------------

ConditionMatches& Recordset::Impl::matchesOf(const QString& condition) {
    auto it = std::find_if(finds.begin(), finds.end(),
                           [&](const ConditionMatches& m) { return m.condition == condition; });
    if (it != finds.end()) {
        finds.splice(finds.begin(), finds, it);
        return finds.front();
    }
    requireSelfContainedCondition(condition);
    Statement batch(handle(), QStringLiteral("SELECT rowid FROM %1 WHERE rowid IN (%2) AND (%3)")
                                  .arg(quotedTable(), parameterList(kBatch), condition));
    Statement row(
        handle(),
        QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?1 AND (%2)").arg(quotedTable(), condition));
    finds.emplace_front(condition, std::move(batch), std::move(row));
    if (finds.size() > kKeptConditions) {
        finds.pop_back();
    }
    return finds.front();
}

bool Recordset::Impl::rowMeets(ConditionMatches& m, std::int64_t key) {
    m.rowTest.restart();
    m.rowTest.bind(1, key);
    const bool meets = m.rowTest.step();
    m.rowTest.restart();
    return meets;
}

// Over a whole table, one query may answer from an index which rows meet the
// condition; when they are few, the walk needs no more SQL.
void Recordset::Impl::askCandidates(ConditionMatches& m) {
    m.candidatesAsked = true;
    Statement all(handle(),
                  QStringLiteral("SELECT rowid FROM %1 WHERE (%2) LIMIT %3")
                      .arg(quotedTable(), m.condition, QString::number(kFewCandidates + 1)));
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
bool Recordset::Impl::extend(ConditionMatches& m) {
    if (m.candidates) {
        for (std::int64_t p = liveFrom(m.to); p < keys.size(); p = liveFrom(p + 1)) {
            m.to = p + 1;
            if (m.candidates->count(keys.key(p))) {
                m.places.insert(p);
                return true;
            }
        }
        m.to = keys.size();
        return false;
    }
    const std::vector<std::int64_t> batch = nextPlaces(m.to, true);
    if (batch.empty()) {
        m.to = keys.size();
        return false;
    }
    m.batchTest.restart();
    for (int i = 0; i < kBatch; ++i) {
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
    m.to = batch.back() + 1;
    return true;
}

void Recordset::Impl::find(const QString& condition, std::int64_t from) {
    mode = Buffer::None;
    try {
        ConditionMatches& m = matchesOf(condition);
        if (coversTable && !m.candidatesAsked) {
            askCandidates(m);
        }
        if (!m.tested(from) && from != m.to) {
            m.places.clear();
            m.from = m.to = from;
        }
        for (;;) {
            auto it = m.places.lower_bound(from);
            while (it != m.places.end() && !keys.isLive(*it)) {
                it = m.places.erase(it);
            }
            if (it != m.places.end()) {
                noMatch = false;
                place = *it;
                where = Where::Record;
                return;
            }
            if (!extend(m)) {
                noMatch = true;
                return;
            }
        }
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("Invalid condition \"%1\": %2").arg(condition, e.message()),
                      e.code());
    }
}

// ---- writing ---------------------------------------------------------------

void Recordset::Impl::requireWritable(const char* operation) const {
    if (readOnly) {
        throw DbError(QStringLiteral("%1 in \"%2\": the recordset is read-only")
                          .arg(QLatin1String(operation), source),
                      SQLITE_READONLY);
    }
}

Value Recordset::Impl::fitted(const Field& field, const Value& value) const {
    if (field.width == 0 || value.type() != Value::Type::Text) {
        return value;
    }
    const QString text = value.text();
    // Characters, not UTF-16 units: a surrogate pair is one.
    const auto length =
        std::count_if(text.begin(), text.end(), [](QChar c) { return !c.isLowSurrogate(); });
    if (length > field.width) {
        throw DbError(QStringLiteral("\"%1\" is too long for the field %2, which holds %3 "
                                     "characters")
                          .arg(text, field.name, QString::number(field.width)),
                      SQLITE_TOOBIG);
    }
    return Value(text + QString(field.width - length, QLatin1Char(' ')));
}

Statement& Recordset::Impl::cachedStatement(const QString& sql) {
    auto it = writes.find(sql);
    if (it == writes.end()) {
        if (writes.size() >= 32) {
            writes.clear();
        }
        it = writes.emplace(sql, Statement(handle(), sql)).first;
    }
    it->second.restart();
    return it->second;
}

// Asked only after a write that changed nothing, so it keeps no statement.
bool Recordset::Impl::rowExists(std::int64_t key) {
    Statement find(handle(),
                   QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?1").arg(quotedTable()));
    find.bind(1, key);
    return find.step();
}

// A write of one record must change that record and nothing else: a trigger in the file
// (another program may add one) could drop it, or change other records with it. Such a
// write is refused, and undone with everything done with it: one made outside a
// transaction runs in one of its own. key: the record written, 0 for a new one; refused:
// what the clerk is told when the file kept the record as it was.
void Recordset::Impl::runWrite(Statement& write, std::int64_t key, const QString& refused) {
    db->requireWritable();
    std::optional<Transaction> alone;
    if (!db->inTransaction()) {
        alone.emplace(*db);
    }
    const std::int64_t before = db->changes();
    try {
        write.step();
    } catch (const DbError&) {
        db->noteWriteFailure();
        throw;
    }
    const std::int64_t own = sqlite3_changes64(handle());
    const std::int64_t all = db->changes() - before;
    if (own == 0 && (key == 0 || rowExists(key))) {
        throw DbError(refused, SQLITE_CONSTRAINT_TRIGGER);
    }
    if (all != own) {
        throw DbError(QStringLiteral("The write in \"%1\" was undone: it changed %2 records "
                                     "where it meant one; something in the file, such as a "
                                     "trigger of another program, changed the others")
                          .arg(source)
                          .arg(all),
                      SQLITE_CONSTRAINT_TRIGGER);
    }
    if (alone) {
        alone->commit();
    }
}

std::int64_t Recordset::Impl::insertRow() {
    QStringList names;
    QStringList params;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (changed[i]) {
            names << quoteIdentifier(fields[i].name);
            params << QStringLiteral("?%1").arg(names.size());
        }
    }
    const QString sql = names.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedTable())
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(quotedTable(), names.join(QLatin1String(", ")),
                                       params.join(QLatin1String(", ")));
    Statement& insert = cachedStatement(sql);
    int slot = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (changed[i]) {
            insert.bind(++slot, buffer[i]);
        }
    }
    runWrite(insert, 0,
             QStringLiteral("The record was not stored in \"%1\": something in the file, such "
                            "as a trigger of another program, dropped it")
                 .arg(source));
    return sqlite3_last_insert_rowid(handle());
}

void Recordset::Impl::updateRow(std::int64_t key) {
    QStringList sets;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (changed[i]) {
            sets << QStringLiteral("%1 = ?%2")
                        .arg(quoteIdentifier(fields[i].name), QString::number(sets.size() + 1));
        }
    }
    if (sets.isEmpty()) {
        return;
    }
    Statement& update = cachedStatement(
        QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
            .arg(quotedTable(), sets.join(QLatin1String(", ")), QString::number(sets.size() + 1)));
    int slot = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (changed[i]) {
            update.bind(++slot, buffer[i]);
        }
    }
    update.bind(++slot, key);
    runWrite(update, key,
             QStringLiteral("The record being edited in \"%1\" was not stored: something in the "
                            "file, such as a trigger of another program, dropped the change")
                 .arg(source));
    if (sqlite3_changes64(handle()) == 0) {
        throw DbError(
            QStringLiteral("The record being edited in \"%1\" has been deleted").arg(source));
    }
}

// ---- the recordset ---------------------------------------------------------

Recordset::Recordset(std::shared_ptr<Database> db, const QString& source, Access access)
    : impl_(std::make_unique<Impl>()) {
    impl_->db = std::move(db);
    impl_->source = source;
    impl_->readOnly = access == Access::ReadOnly;
    impl_->open(SourceQuery(source));
}

Recordset::~Recordset() = default;

void Recordset::FindFirst(const QString& condition) {
    impl_->sync();
    impl_->find(condition, 0);
}

void Recordset::FindNext(const QString& condition) {
    using Where = Impl::Where;
    Impl& d = *impl_;
    d.sync();
    const std::int64_t from = d.where == Where::BOF    ? 0
                              : d.where == Where::EOF_ ? d.keys.size()
                                                       : d.place + 1;
    d.find(condition, from);
}

bool Recordset::NoMatch() const {
    return impl_->noMatch;
}

void Recordset::MoveFirst() {
    Impl& d = *impl_;
    d.beginMove();
    d.moveTo(d.liveFrom(0), d.where);  // on an empty recordset nothing happens
}

void Recordset::MoveNext() {
    Impl& d = *impl_;
    d.beginMove();
    if (IsEOF()) {
        d.noCurrentRecord();
    }
    d.moveTo(d.liveFrom(d.where == Impl::Where::BOF ? 0 : d.place + 1), Impl::Where::EOF_);
}

void Recordset::MoveLast() {
    Impl& d = *impl_;
    d.beginMove();
    d.loadAll();
    d.moveTo(d.keys.liveUpTo(d.keys.size() - 1), d.where);
}

void Recordset::MovePrevious() {
    Impl& d = *impl_;
    d.beginMove();
    if (IsBOF()) {
        d.noCurrentRecord();
    }
    if (d.where == Impl::Where::EOF_) {
        d.loadAll();
    }
    d.moveTo(d.keys.liveUpTo(d.where == Impl::Where::EOF_ ? d.keys.size() - 1 : d.place - 1),
             Impl::Where::BOF);
}

bool Recordset::IsBOF() const {
    impl_->sync();
    return impl_->isEmpty() || impl_->where == Impl::Where::BOF;
}

bool Recordset::IsEOF() const {
    impl_->sync();
    return impl_->isEmpty() || impl_->where == Impl::Where::EOF_;
}

std::int64_t Recordset::RecordCount() const {
    impl_->sync();
    impl_->loadAll();
    return impl_->keys.liveCount();
}

Value Recordset::Fields(const QString& name) const {
    const std::size_t i = impl_->fieldIndex(name);
    if (impl_->mode != Impl::Buffer::None) {
        return impl_->buffer[i];
    }
    return impl_->currentRow()[i];
}

bool Recordset::HasField(const QString& name) const {
    return std::any_of(impl_->fields.begin(), impl_->fields.end(), [&](const Field& f) {
        return f.name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

QStringList Recordset::FieldNames() const {
    QStringList names;
    for (const Field& f : impl_->fields) {
        names << f.name;
    }
    return names;
}

void Recordset::AddNew() {
    impl_->requireWritable("AddNew");
    impl_->buffer.assign(impl_->fields.size(), Value());
    impl_->changed.assign(impl_->fields.size(), false);
    impl_->mode = Impl::Buffer::Add;
}

void Recordset::Edit() {
    impl_->requireWritable("Edit");
    impl_->mode = Impl::Buffer::None;
    impl_->buffer = impl_->currentRow();
    impl_->changed.assign(impl_->fields.size(), false);
    impl_->mode = Impl::Buffer::Edit;
}

void Recordset::Collect(const QString& name, const Value& value) {
    if (impl_->mode == Impl::Buffer::None) {
        throw DbError(
            QStringLiteral("Collect %1 in \"%2\" without AddNew or Edit").arg(name, impl_->source));
    }
    const std::size_t i = impl_->fieldIndex(name);
    impl_->buffer[i] = impl_->fitted(impl_->fields[i], value);
    impl_->changed[i] = true;
}

void Recordset::Update() {
    Impl& d = *impl_;
    if (d.mode == Impl::Buffer::None) {
        throw DbError(QStringLiteral("Update in \"%1\" without AddNew or Edit").arg(d.source));
    }
    d.sync();
    const std::int64_t before = d.db->changes();
    if (d.mode == Impl::Buffer::Add) {
        d.loadAll();  // an added record joins the end, after every key of the query
        const std::int64_t key = d.insertRow();
        d.appendKey(key);
        d.noteKeyChange(d.keys.size() - 1, true);
        d.logWrite(key, d.keys.size() - 1, before);
    } else {
        d.requireCurrent();
        const std::int64_t key = d.keys.key(d.place);
        d.updateRow(key);
        if (d.db->changes() != before) {
            d.logWrite(key, d.place, before);
        }
    }
    d.mode = Impl::Buffer::None;
}

void Recordset::CancelUpdate() {
    impl_->mode = Impl::Buffer::None;
}

void Recordset::Delete() {
    Impl& d = *impl_;
    d.requireWritable("Delete");
    d.mode = Impl::Buffer::None;
    d.sync();
    d.requireCurrent();
    const std::int64_t before = d.db->changes();
    const std::int64_t key = d.keys.key(d.place);
    Statement& remove =
        d.cachedStatement(QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(d.quotedTable()));
    remove.bind(1, key);
    d.runWrite(remove, key,
               QStringLiteral("The record in \"%1\" was not deleted: something in the file, "
                              "such as a trigger of another program, kept it")
                   .arg(d.source));
    d.keys.remove(d.place);
    d.noteKeyChange(d.place, false);
    d.logWrite(key, d.place, before);
}

const std::shared_ptr<Database>& Recordset::database() const {
    return impl_->db;
}

const QString& Recordset::source() const {
    return impl_->source;
}

bool Recordset::isReadOnly() const {
    return impl_->readOnly;
}
