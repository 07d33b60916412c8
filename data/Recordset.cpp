/*
 * Runs a cursor with an edit buffer over the row keys of a query. Operations that depend on the
 * records first call sync, which applies the writes WriteWatch reports to the caches and, on first
 * use, settles the first record. Positions are places in the pager's key list, and values come
 * through RowCache. AddNew or Edit fills the buffer, Collect marks fields as changed, and Update
 * passes just those to RecordWriter, then tells WriteWatch of the write.
 */
#include "data/Recordset.h"

#include <optional>
#include <vector>

#include <sqlite3.h>

#include "data/Database.h"
#include "data/DbError.h"
#include "data/FieldList.h"
#include "data/FindCache.h"
#include "data/KeyPager.h"
#include "data/RecordWriter.h"
#include "data/RowCache.h"
#include "data/SourceQuery.h"
#include "data/Statement.h"
#include "data/TableSql.h"
#include "data/WriteWatch.h"

namespace {

// The table of the source as the file spells it.
QString tableOf(Database& db, const SourceQuery& query, const QString& source) {
    Statement name(db.handle(), TableSql::tableNamed());
    name.bind(1, Value(query.table()));
    if (!name.step()) {
        throw DbError(QStringLiteral("Record source \"%1\": no table %2 in %3")
                          .arg(source, query.table(), db.path()));
    }
    const QString table = name.column(0).text();
    name.restart();
    return table;
}

// The fields the source asks for, in its order.
FieldList fieldsOf(Database& db, const SourceQuery& query, const QString& table,
                   const QString& source) {
    // All columns are read even for a source that names its fields: the look-up below then finds
    // unknown names and takes over the table's own entry for each known one.
    FieldList all;
    Statement info(db.handle(), TableSql::columnsOf());
    info.bind(1, Value(table));
    while (info.step()) {
        all.add(info.column(0).text(), info.column(1).text());
    }
    if (query.allFields()) {
        return all;
    }
    FieldList chosen;
    for (const QString& wanted : query.fieldNames()) {
        const std::optional<std::size_t> i = all.indexOf(wanted);
        if (!i) {
            throw DbError(QStringLiteral("Record source \"%1\": no field %2 in table %3")
                              .arg(source, wanted, table));
        }
        chosen.add(all[*i]);
    }
    return chosen;
}

}  // namespace

// The DAO operations over the parts that keep a dynaset: its keys (KeyPager), the
// values read (RowCache), the matches of finds (FindCache), what others wrote
// (WriteWatch) and its own writes (RecordWriter).
struct Recordset::Impl {
    enum class Where { BOF, Record, EOF_ };
    enum class Buffer { None, Edit, Add };

    Impl(std::shared_ptr<Database> database, const QString& text, const SourceQuery& query,
         Access access);

    // Declared first and so destroyed last: this share of the database is held until the parts
    // below, which were built on it, are gone.
    std::shared_ptr<Database> db;
    QString source;
    bool readOnly;
    // Built in this order, the order in which opening finds what is wrong with a source.
    QString table;  // as the file spells it
    FieldList fields;
    TableSql sql;
    RowCache rows;
    KeyPager pager;
    WriteWatch watch;
    FindCache finds;
    RecordWriter writer;

    Where where = Where::BOF;
    // An index into keys(), used only while where is Record. It stays after that record is
    // deleted, so that the next move can go on from the gap.
    std::int64_t place = -1;
    bool startPending = true;  // the first record is current, not looked up yet
    bool noMatch = false;

    Buffer mode = Buffer::None;
    std::vector<Value> buffer;
    std::vector<bool> changed;

    KeyList& keys() { return pager.keys(); }
    void sync();
    void forgetSaved();
    void rowWritten(std::int64_t key, std::optional<std::int64_t> ownPlace);

    std::size_t fieldIndex(const QString& name) const;
    void requireWritable(const char* operation) const;
    void requireCurrent();
    [[noreturn]] void noCurrentRecord() const;
    // Every move drops an edit buffer that was not stored.
    void beginMove() {
        mode = Buffer::None;
        sync();
    }
    // Makes a live place current, or stands beyond the records when there is none.
    void moveTo(std::int64_t at, Where beyond) {
        if (keys().isLive(at)) {
            place = at;
            where = Where::Record;
        } else {
            where = beyond;
        }
    }
    const std::vector<Value>& currentRow();
    void find(const QString& condition, std::int64_t from);
    // The fields Collect set, as the table spells them, and their values.
    void collected(QStringList& names, std::vector<Value>& values) const;
};

// Members initialise in the order of their declaration, and later ones use earlier ones: sql needs
// table and fields, rows needs sql. Declaring them in another order would hand over objects not
// yet built.
Recordset::Impl::Impl(std::shared_ptr<Database> database, const QString& text,
                      const SourceQuery& query, Access access)
    : db(std::move(database)),
      source(text),
      readOnly(access == Access::ReadOnly),
      table(tableOf(*db, query, source)),
      fields(fieldsOf(*db, query, table, source)),
      sql(table, fields.names()),
      rows(*db, sql, fields.size()),
      pager(*db, query, source),
      watch(*db, table, this),
      finds(*db, sql, query.coversTable()),
      writer(*db, sql, source) {}

// ---- what others wrote -----------------------------------------------------

// Brings what this recordset saved up to date with every write since it last
// looked, and settles its first record.
void Recordset::Impl::sync() {
    // The first call must go on even when nothing was written, as the first record is settled
    // further down.
    if (!startPending && watch.upToDate()) {
        return;  // nothing was written since: the walk's common case
    }
    if (!watch.catchUp([this](std::int64_t key, std::optional<std::int64_t> ownPlace) {
            rowWritten(key, ownPlace);
        })) {
        forgetSaved();
    }
    watch.takeBackRolledBack(keys(), [this](std::int64_t key) { return writer.rowExists(key); });
    if (startPending) {
        startPending = false;
        // When no live place is found, where stays BOF and place stays -1.
        const std::int64_t first = pager.liveFrom(0);
        if (first < keys().size()) {
            where = Where::Record;
            place = first;
        }
    }
}

// Drops the saved values and find results but leaves the key list and the current place alone.
void Recordset::Impl::forgetSaved() {
    rows.forget();
    finds.forget();
}

// One row of the table was written: only what involves that row can have changed.
void Recordset::Impl::rowWritten(std::int64_t key, std::optional<std::int64_t> ownPlace) {
    rows.stale(key);
    // The place is passed as a function, so that placeOf runs just when the find cache asks for
    // it. A write with a place of its own needs no search.
    finds.rowWritten(key, [&] { return ownPlace ? *ownPlace : pager.placeOf(key); });
}

// ---- reading ---------------------------------------------------------------

std::size_t Recordset::Impl::fieldIndex(const QString& name) const {
    if (const std::optional<std::size_t> i = fields.indexOf(name)) {
        return *i;
    }
    throw DbError(QStringLiteral("No field %1 in the records of \"%2\"").arg(name, source));
}

void Recordset::Impl::requireCurrent() {
    // Both tests are needed: after Delete, where still says Record although its place is no longer
    // live.
    if (where != Where::Record || !keys().isLive(place)) {
        noCurrentRecord();
    }
}

void Recordset::Impl::noCurrentRecord() const {
    throw DbError(QStringLiteral("No current record in \"%1\"").arg(source));
}

const std::vector<Value>& Recordset::Impl::currentRow() {
    sync();
    requireCurrent();
    // A key can still be live in the list when its row is gone from the table; a null result
    // stands for that.
    const std::vector<Value>* values = rows.values(pager, place);
    if (!values) {
        throw DbError(QStringLiteral("The current record of \"%1\" has been deleted").arg(source));
    }
    return *values;
}

// A miss leaves place and where alone. Moves do not touch noMatch, so it keeps speaking of the
// last finished find. The edit buffer is dropped first, even if the search then throws.
void Recordset::Impl::find(const QString& condition, std::int64_t from) {
    mode = Buffer::None;
    const std::optional<std::int64_t> found = finds.find(pager, condition, from);
    noMatch = !found;
    if (found) {
        place = *found;
        where = Where::Record;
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

// Names and values grow in step, so that each value sits at its field's index. Fields not
// collected stay out, which lets an insert use their defaults and keeps an update from writing old
// values back.
void Recordset::Impl::collected(QStringList& names, std::vector<Value>& values) const {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (changed[i]) {
            names << fields[i].name;
            values.push_back(buffer[i]);
        }
    }
}

// ---- the recordset ---------------------------------------------------------

Recordset::Recordset(std::shared_ptr<Database> db, const QString& source, Access access)
    : impl_(std::make_unique<Impl>(std::move(db), source, SourceQuery(source), access)) {}

Recordset::~Recordset() = default;

void Recordset::FindFirst(const QString& condition) {
    impl_->sync();
    impl_->find(condition, 0);
}

void Recordset::FindNext(const QString& condition) {
    using Where = Impl::Where;
    Impl& d = *impl_;
    d.sync();
    // BOF searches from the start, EOF from the end of the list. With place 4 current the search
    // begins at 5, so that repeated calls get past the record just found.
    const std::int64_t from = d.where == Where::BOF    ? 0
                              : d.where == Where::EOF_ ? d.keys().size()
                                                       : d.place + 1;
    d.find(condition, from);
}

bool Recordset::NoMatch() const {
    return impl_->noMatch;
}

void Recordset::MoveFirst() {
    Impl& d = *impl_;
    d.beginMove();
    d.moveTo(d.pager.liveFrom(0), d.where);  // on an empty recordset nothing happens
}

void Recordset::MoveNext() {
    Impl& d = *impl_;
    d.beginMove();
    // IsEOF is also true for an empty recordset, so a move there throws even though where is still
    // BOF.
    if (IsEOF()) {
        d.noCurrentRecord();
    }
    // A deleted current record leaves its place behind: with place 3 deleted, the search starts at
    // 4 and reaches the record that followed it.
    d.moveTo(d.pager.liveFrom(d.where == Impl::Where::BOF ? 0 : d.place + 1), Impl::Where::EOF_);
}

void Recordset::MoveLast() {
    Impl& d = *impl_;
    d.beginMove();
    d.pager.loadAll();
    d.moveTo(d.keys().liveUpTo(d.keys().size() - 1), d.where);
}

void Recordset::MovePrevious() {
    Impl& d = *impl_;
    d.beginMove();
    if (IsBOF()) {
        d.noCurrentRecord();
    }
    // Coming back from EOF starts at the last key, so the list must be complete. From a record,
    // the keys before it are in the list already.
    if (d.where == Impl::Where::EOF_) {
        d.pager.loadAll();
    }
    d.moveTo(d.keys().liveUpTo(d.where == Impl::Where::EOF_ ? d.keys().size() - 1 : d.place - 1),
             Impl::Where::BOF);
}

bool Recordset::IsBOF() const {
    impl_->sync();
    // An empty recordset is at both ends at once, whatever where says.
    return impl_->pager.isEmpty() || impl_->where == Impl::Where::BOF;
}

bool Recordset::IsEOF() const {
    impl_->sync();
    return impl_->pager.isEmpty() || impl_->where == Impl::Where::EOF_;
}

std::int64_t Recordset::RecordCount() const {
    impl_->sync();
    impl_->pager.loadAll();
    return impl_->keys().liveCount();
}

Value Recordset::Fields(const QString& name) const {
    const std::size_t i = impl_->fieldIndex(name);
    // With a buffer open neither sync nor a current record is needed. After AddNew, a field not
    // yet collected reads as a blank Value, not as the default the file will store.
    if (impl_->mode != Impl::Buffer::None) {
        return impl_->buffer[i];
    }
    return impl_->currentRow()[i];
}

bool Recordset::HasField(const QString& name) const {
    return impl_->fields.indexOf(name).has_value();
}

QStringList Recordset::FieldNames() const {
    return impl_->fields.names();
}

void Recordset::AddNew() {
    impl_->requireWritable("AddNew");
    // Neither place nor where is touched here or when Update stores the record, which is how the
    // former record comes to be current again.
    impl_->buffer.assign(impl_->fields.size(), Value());
    impl_->changed.assign(impl_->fields.size(), false);
    impl_->mode = Impl::Buffer::Add;
}

void Recordset::Edit() {
    impl_->requireWritable("Edit");
    // Closed first, so that a failed read of the current record leaves no buffer open. The mode
    // becomes Edit only once the copy and its flags are complete.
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
    // When fitted throws, neither the buffer nor the flag has changed, so a refused value leaves
    // the field as it was.
    impl_->buffer[i] = impl_->fields.fitted(i, value);
    impl_->changed[i] = true;
}

void Recordset::Update() {
    Impl& d = *impl_;
    // This test covers read-only recordsets too: only AddNew and Edit open a buffer, and both
    // refuse there.
    if (d.mode == Impl::Buffer::None) {
        throw DbError(QStringLiteral("Update in \"%1\" without AddNew or Edit").arg(d.source));
    }
    d.sync();
    QStringList names;
    std::vector<Value> values;
    d.collected(names, values);
    const std::int64_t before = d.db->changes();
    if (d.mode == Impl::Buffer::Add) {
        d.pager.loadAll();  // an added record joins the end, after every key of the query
        const std::int64_t key = d.writer.insert(names, values);
        d.pager.append(key);
        const std::int64_t at = d.keys().size() - 1;
        d.watch.keyAdded(at);
        d.watch.wrote(key, at, before);
    } else {
        d.requireCurrent();
        const std::int64_t key = d.keys().key(d.place);
        d.writer.update(key, names, values);
        // With no field collected, update returns without writing and the count stays the same, so
        // no write is reported.
        if (d.db->changes() != before) {
            d.watch.wrote(key, d.place, before);
        }
    }
    // Reached only when nothing above threw, so after a failed write the buffer is still there for
    // another Update or for CancelUpdate.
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
    const std::int64_t key = d.keys().key(d.place);
    // The file goes first: if this throws, the key list still holds the record. The key was read
    // beforehand, while its place was live.
    d.writer.remove(key);
    d.keys().remove(d.place);
    d.watch.keyRemoved(d.place);
    d.watch.wrote(key, d.place, before);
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
