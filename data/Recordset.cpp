#include "data/Recordset.h"

#include <algorithm>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include <QRegularExpression>

#include <sqlite3.h>

#include "data/Database.h"
#include "data/DbError.h"
#include "data/KeyList.h"
#include "data/SourceQuery.h"
#include "data/Statement.h"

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

// The records meeting one find condition, as places in the key list. Kept true
// through this recordset's own writes (only the touched record is tested again)
// and built anew after any other change to the database.
struct ConditionMatches {
    ConditionMatches(QString text, Statement test)
        : condition(std::move(text)), rowTest(std::move(test)) {}
    QString condition;
    Statement rowTest;  // does the record with key ?1 meet the condition
    std::set<std::int64_t> places;
    std::int64_t stamp = -1;  // the connection's change count when places was true
};

constexpr std::size_t keptConditions = 8;

}  // namespace

struct Recordset::Impl {
    enum class Where { BOF, Record, EOF_ };
    enum class Buffer { None, Edit, Add };

    std::shared_ptr<Database> db;
    QString source;
    QString table;  // as the file spells it
    std::vector<Field> fields;
    bool coversTable = false;
    KeyList keys;
    std::unordered_map<std::int64_t, std::int64_t> placeOfKey;  // built on first need
    bool placeOfKeyBuilt = false;

    Where where = Where::BOF;
    std::int64_t place = -1;
    bool noMatch = false;

    Buffer mode = Buffer::None;
    std::vector<Value> buffer;
    std::vector<bool> changed;

    std::optional<Statement> readRow;
    std::int64_t cachedPlace = -1;
    std::int64_t cachedStamp = -1;
    std::vector<Value> cachedRow;

    std::list<ConditionMatches> finds;  // the most recently used first
    std::map<QString, Statement> writes;

    // Places this recordset added or removed inside a transaction, to be checked
    // again when it is rolled back.
    struct KeyChange {
        std::int64_t place;
        bool added;
    };
    std::vector<KeyChange> keyChanges;
    std::int64_t seenRollbacks = 0;

    sqlite3* handle() const { return db->handle(); }
    std::int64_t changes() const { return sqlite3_total_changes64(handle()); }
    QString quotedTable() const { return quoteIdentifier(table); }

    void open(const SourceQuery& query);
    void loadFields(const SourceQuery& query);
    std::size_t fieldIndex(const QString& name) const;
    const std::vector<Value>& currentRow();
    void requireCurrent() const;
    Value fitted(const Field& field, const Value& value) const;

    ConditionMatches& matchesOf(const QString& condition);
    void rebuild(ConditionMatches& m);
    bool rowMeets(ConditionMatches& m, std::int64_t key);
    void find(const QString& condition, std::int64_t from);

    void sync();
    void noteKeyChange(std::int64_t place, bool added);
    bool rowExists(std::int64_t key);

    Statement& writeStatement(const QString& sql);
    void runWrite(Statement& write);
    std::int64_t insertRow();
    void updateRow(std::int64_t key);
    void afterWrite(std::int64_t touched, std::int64_t before, bool removed);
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
    name.restart();
    loadFields(query);
    coversTable = query.coversTable();

    QStringList columns;
    for (const Field& f : fields) {
        columns << quoteIdentifier(f.name);
    }
    readRow.emplace(handle(), QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1")
                                  .arg(columns.join(QLatin1String(", ")), quotedTable()));
    try {
        Statement keyQuery(handle(), query.keyQuery());
        while (keyQuery.step()) {
            keys.append(keyQuery.columnInteger(0));
        }
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("Record source \"%1\": %2").arg(source, e.message()));
    }
    if (keys.liveCount() > 0) {
        where = Where::Record;
        place = keys.liveFrom(0);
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

// ---- reading ---------------------------------------------------------------

std::size_t Recordset::Impl::fieldIndex(const QString& name) const {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    throw DbError(QStringLiteral("No field %1 in the records of \"%2\"").arg(name, source));
}

void Recordset::Impl::requireCurrent() const {
    if (where != Where::Record || !keys.isLive(place)) {
        throw DbError(QStringLiteral("No current record in \"%1\"").arg(source));
    }
}

const std::vector<Value>& Recordset::Impl::currentRow() {
    sync();
    requireCurrent();
    if (cachedPlace == place && cachedStamp == changes()) {
        return cachedRow;
    }
    readRow->restart();
    readRow->bind(1, keys.key(place));
    if (!readRow->step()) {
        throw DbError(QStringLiteral("The current record of \"%1\" has been deleted").arg(source));
    }
    cachedRow.clear();
    for (int i = 0; i < readRow->columnCount(); ++i) {
        cachedRow.push_back(readRow->column(i));
    }
    readRow->restart();
    cachedPlace = place;
    cachedStamp = changes();
    return cachedRow;
}

// ---- finding ---------------------------------------------------------------

ConditionMatches& Recordset::Impl::matchesOf(const QString& condition) {
    sync();
    auto it = std::find_if(finds.begin(), finds.end(),
                           [&](const ConditionMatches& m) { return m.condition == condition; });
    if (it == finds.end()) {
        requireSelfContainedCondition(condition);
        Statement test(handle(), QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?1 AND (%2)")
                                     .arg(quotedTable(), condition));
        finds.emplace_front(condition, std::move(test));
        if (finds.size() > keptConditions) {
            finds.pop_back();
        }
    } else {
        finds.splice(finds.begin(), finds, it);
    }
    ConditionMatches& m = finds.front();
    if (m.stamp != changes()) {
        rebuild(m);
    }
    return m;
}

bool Recordset::Impl::rowMeets(ConditionMatches& m, std::int64_t key) {
    m.rowTest.restart();
    m.rowTest.bind(1, key);
    const bool meets = m.rowTest.step();
    m.rowTest.restart();
    return meets;
}

// Over the whole table one query is cheapest (SQLite may use an index); over a
// part of it, testing each record of the part keeps the cost to its size.
void Recordset::Impl::rebuild(ConditionMatches& m) {
    m.stamp = -1;
    m.places.clear();
    if (coversTable) {
        if (!placeOfKeyBuilt) {
            placeOfKey.reserve(std::size_t(keys.size()));
            for (std::int64_t p = 0; p < keys.size(); ++p) {
                placeOfKey.emplace(keys.key(p), p);
            }
            placeOfKeyBuilt = true;
        }
        Statement all(
            handle(),
            QStringLiteral("SELECT rowid FROM %1 WHERE (%2)").arg(quotedTable(), m.condition));
        std::vector<std::int64_t> found;
        while (all.step()) {
            const auto it = placeOfKey.find(all.columnInteger(0));
            if (it != placeOfKey.end() && keys.isLive(it->second)) {
                found.push_back(it->second);
            }
        }
        std::sort(found.begin(), found.end());
        m.places.insert(found.begin(), found.end());
    } else {
        for (std::int64_t p = keys.liveFrom(0); p < keys.size(); p = keys.liveFrom(p + 1)) {
            if (rowMeets(m, keys.key(p))) {
                m.places.insert(m.places.end(), p);
            }
        }
    }
    m.stamp = changes();
}

void Recordset::Impl::find(const QString& condition, std::int64_t from) {
    mode = Buffer::None;
    try {
        const ConditionMatches& m = matchesOf(condition);
        const auto it = m.places.lower_bound(from);
        noMatch = it == m.places.end();
        if (!noMatch) {
            place = *it;
            where = Where::Record;
        }
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("Invalid condition \"%1\": %2").arg(condition, e.message()));
    }
}

// ---- rollbacks -------------------------------------------------------------

// After a rollback nothing read before it can be trusted: the saved row and
// matches go, and the records this recordset added or removed inside the
// transaction are what the file now says they are.
void Recordset::Impl::sync() {
    if (db->rollbacks() == seenRollbacks) {
        if (!db->inTransaction()) {
            keyChanges.clear();
        }
        return;
    }
    seenRollbacks = db->rollbacks();
    cachedPlace = -1;
    for (ConditionMatches& m : finds) {
        m.stamp = -1;
    }
    for (const KeyChange& change : keyChanges) {
        const bool exists = rowExists(keys.key(change.place));
        if (change.added && !exists) {
            keys.remove(change.place);
        } else if (!change.added && exists) {
            keys.revive(change.place);
        }
    }
    if (!db->inTransaction()) {
        keyChanges.clear();
    }
}

void Recordset::Impl::noteKeyChange(std::int64_t place, bool added) {
    if (db->inTransaction()) {
        keyChanges.push_back({place, added});
    }
}

bool Recordset::Impl::rowExists(std::int64_t key) {
    Statement& exists =
        writeStatement(QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?1").arg(quotedTable()));
    exists.bind(1, key);
    const bool found = exists.step();
    exists.restart();
    return found;
}

// ---- writing ---------------------------------------------------------------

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
                          .arg(text, field.name)
                          .arg(field.width));
    }
    return Value(text + QString(field.width - length, QLatin1Char(' ')));
}

Statement& Recordset::Impl::writeStatement(const QString& sql) {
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

void Recordset::Impl::runWrite(Statement& write) {
    db->requireWritable();
    try {
        write.step();
    } catch (const DbError&) {
        db->noteWriteFailure();
        throw;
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
    Statement& insert = writeStatement(sql);
    int slot = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (changed[i]) {
            insert.bind(++slot, buffer[i]);
        }
    }
    runWrite(insert);
    return sqlite3_last_insert_rowid(handle());
}

void Recordset::Impl::updateRow(std::int64_t key) {
    QStringList sets;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (changed[i]) {
            sets << QStringLiteral("%1 = ?%2")
                        .arg(quoteIdentifier(fields[i].name))
                        .arg(sets.size() + 1);
        }
    }
    if (sets.isEmpty()) {
        return;
    }
    Statement& update = writeStatement(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                                           .arg(quotedTable(), sets.join(QLatin1String(", ")))
                                           .arg(sets.size() + 1));
    int slot = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (changed[i]) {
            update.bind(++slot, buffer[i]);
        }
    }
    update.bind(++slot, key);
    runWrite(update);
    if (sqlite3_changes64(handle()) == 0) {
        throw DbError(
            QStringLiteral("The record being edited in \"%1\" has been deleted").arg(source));
    }
}

// A write by this recordset touched one record: test it again for every kept
// condition that was true just before, and stamp those as true again.
void Recordset::Impl::afterWrite(std::int64_t touched, std::int64_t before, bool removed) {
    const std::int64_t after = changes();
    const bool oneChange = after - before == 1;
    for (ConditionMatches& m : finds) {
        if (removed) {
            m.places.erase(touched);
        }
        if (m.stamp != before || !oneChange) {
            continue;  // already out of date; built anew when next used
        }
        if (!removed && rowMeets(m, keys.key(touched))) {
            m.places.insert(touched);
        } else {
            m.places.erase(touched);
        }
        m.stamp = after;
    }
}

// ---- the recordset ---------------------------------------------------------

Recordset::Recordset(std::shared_ptr<Database> db, const QString& source)
    : impl_(std::make_unique<Impl>()) {
    impl_->db = std::move(db);
    impl_->seenRollbacks = impl_->db->rollbacks();
    impl_->source = source;
    impl_->open(SourceQuery(source));
}

Recordset::~Recordset() = default;

void Recordset::FindFirst(const QString& condition) {
    impl_->find(condition, 0);
}

void Recordset::FindNext(const QString& condition) {
    using Where = Impl::Where;
    const std::int64_t from = impl_->where == Where::BOF    ? 0
                              : impl_->where == Where::EOF_ ? impl_->keys.size()
                                                            : impl_->place + 1;
    impl_->find(condition, from);
}

bool Recordset::NoMatch() const {
    return impl_->noMatch;
}

void Recordset::MoveFirst() {
    impl_->sync();
    impl_->mode = Impl::Buffer::None;
    if (impl_->keys.liveCount() > 0) {
        impl_->place = impl_->keys.liveFrom(0);
        impl_->where = Impl::Where::Record;
    }
}

void Recordset::MoveNext() {
    Impl& d = *impl_;
    d.sync();
    d.mode = Impl::Buffer::None;
    if (IsEOF()) {
        throw DbError(QStringLiteral("No current record in \"%1\"").arg(d.source));
    }
    const std::int64_t next = d.keys.liveFrom(d.where == Impl::Where::BOF ? 0 : d.place + 1);
    if (next >= d.keys.size()) {
        d.where = Impl::Where::EOF_;
    } else {
        d.place = next;
        d.where = Impl::Where::Record;
    }
}

void Recordset::MoveLast() {
    impl_->sync();
    impl_->mode = Impl::Buffer::None;
    if (impl_->keys.liveCount() > 0) {
        impl_->place = impl_->keys.liveUpTo(impl_->keys.size() - 1);
        impl_->where = Impl::Where::Record;
    }
}

void Recordset::MovePrevious() {
    Impl& d = *impl_;
    d.sync();
    d.mode = Impl::Buffer::None;
    if (IsBOF()) {
        throw DbError(QStringLiteral("No current record in \"%1\"").arg(d.source));
    }
    const std::int64_t previous =
        d.keys.liveUpTo(d.where == Impl::Where::EOF_ ? d.keys.size() - 1 : d.place - 1);
    if (previous < 0) {
        d.where = Impl::Where::BOF;
    } else {
        d.place = previous;
        d.where = Impl::Where::Record;
    }
}

bool Recordset::IsBOF() const {
    impl_->sync();
    return impl_->keys.liveCount() == 0 || impl_->where == Impl::Where::BOF;
}

bool Recordset::IsEOF() const {
    impl_->sync();
    return impl_->keys.liveCount() == 0 || impl_->where == Impl::Where::EOF_;
}

std::int64_t Recordset::RecordCount() const {
    impl_->sync();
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
    impl_->buffer.assign(impl_->fields.size(), Value());
    impl_->changed.assign(impl_->fields.size(), false);
    impl_->mode = Impl::Buffer::Add;
}

void Recordset::Edit() {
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
    const std::int64_t before = d.changes();
    std::int64_t touched = d.place;
    if (d.mode == Impl::Buffer::Add) {
        const std::int64_t key = d.insertRow();
        touched = d.keys.size();
        d.keys.append(key);
        d.noteKeyChange(touched, true);
        if (d.placeOfKeyBuilt) {
            d.placeOfKey[key] = touched;
        }
    } else {
        d.requireCurrent();
        d.updateRow(d.keys.key(d.place));
    }
    d.mode = Impl::Buffer::None;
    if (d.changes() != before) {
        d.afterWrite(touched, before, false);
    }
}

void Recordset::CancelUpdate() {
    impl_->mode = Impl::Buffer::None;
}

void Recordset::Delete() {
    Impl& d = *impl_;
    d.mode = Impl::Buffer::None;
    d.sync();
    d.requireCurrent();
    const std::int64_t before = d.changes();
    Statement& remove =
        d.writeStatement(QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(d.quotedTable()));
    remove.bind(1, d.keys.key(d.place));
    d.runWrite(remove);
    d.keys.remove(d.place);
    d.noteKeyChange(d.place, false);
    d.afterWrite(d.place, before, true);
}

const std::shared_ptr<Database>& Recordset::database() const {
    return impl_->db;
}

const QString& Recordset::source() const {
    return impl_->source;
}
