/*
 * Runs the inserts, updates and deletes of one table and checks after each what it really changed.
 * The three public writes bind a cached statement and pass it to run, which compares SQLite's
 * count of the statement's own changes with the growth of db_.changes(), and throws when they
 * differ or when the record was kept as it was. A transaction opened there is committed only after
 * both checks pass.
 */
#include "data/RecordWriter.h"

#include <optional>

#include <sqlite3.h>

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Transaction.h"

namespace {

// Statements kept for the writes a recordset repeats; a form writes only a few shapes.
constexpr std::size_t kKeptStatements = 32;

void bindAll(Statement& statement, const std::vector<Value>& values) {
    int slot = 0;
    for (const Value& value : values) {
        statement.bind(++slot, value);
    }
}

}  // namespace

RecordWriter::RecordWriter(Database& db, const TableSql& sql, const QString& source)
    : db_(db), sql_(sql), source_(source) {}

std::int64_t RecordWriter::insert(const QStringList& fields, const std::vector<Value>& values) {
    Statement& insert = cachedStatement(sql_.insert(fields));
    bindAll(insert, values);
    run(insert, 0,
        QStringLiteral("The record was not stored in \"%1\": something in the file, such "
                       "as a trigger of another program, dropped it")
            .arg(source_));
    return sqlite3_last_insert_rowid(db_.handle());
}

void RecordWriter::update(std::int64_t key, const QStringList& fields,
                          const std::vector<Value>& values) {
    if (fields.isEmpty()) {
        return;
    }
    Statement& update = cachedStatement(sql_.update(fields));
    bindAll(update, values);
    // The key takes the parameter after the last value: with three values it is bound as 4.
    update.bind(int(values.size()) + 1, key);
    run(update, key,
        QStringLiteral("The record being edited in \"%1\" was not stored: something in the "
                       "file, such as a trigger of another program, dropped the change")
            .arg(source_));
    // run lets a write of zero rows pass when the key is gone, so that case is told apart here.
    // remove has no such test: deleting a record already gone ends quietly.
    if (sqlite3_changes64(db_.handle()) == 0) {
        throw DbError(
            QStringLiteral("The record being edited in \"%1\" has been deleted").arg(source_));
    }
}

void RecordWriter::remove(std::int64_t key) {
    Statement& remove = cachedStatement(sql_.remove());
    remove.bind(1, key);
    run(remove, key,
        QStringLiteral("The record in \"%1\" was not deleted: something in the file, "
                       "such as a trigger of another program, kept it")
            .arg(source_));
}

// Its statement stays apart from the writes': it is asked while one of them runs.
bool RecordWriter::rowExists(std::int64_t key) {
    if (!exists_) {
        exists_.emplace(db_.handle(), sql_.rowExists());
    }
    exists_->restart();
    exists_->bind(1, key);
    const bool stored = exists_->step();
    exists_->restart();
    return stored;
}

Statement& RecordWriter::cachedStatement(const QString& sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        // A full cache is emptied whole, which destroys the statements handed out before, so a
        // reference from here must not be used after the next call.
        if (statements_.size() >= kKeptStatements) {
            statements_.clear();
        }
        it = statements_.emplace(sql, Statement(db_.handle(), sql)).first;
    }
    it->second.restart();
    return it->second;
}

// key: the record written, 0 for a new one; refused: what the clerk is told when the
// file kept the record as it was.
void RecordWriter::run(Statement& write, std::int64_t key, const QString& refused) {
    db_.requireWritable();
    std::optional<Transaction> alone;
    // An open transaction is joined, and its end stays with whoever began it. Otherwise one is
    // opened here, and a throw below leaves before its commit.
    if (!db_.inTransaction()) {
        alone.emplace(db_);
    }
    const std::int64_t before = db_.changes();
    try {
        write.step();
    } catch (const DbError&) {
        db_.noteWriteFailure();
        throw;
    }
    // sqlite3_changes64 leaves out what triggers changed. An update of one record whose trigger
    // changes two others gives own 1 and all 3, and is refused below.
    const std::int64_t own = sqlite3_changes64(db_.handle());
    const std::int64_t all = db_.changes() - before;
    // A new record has no key to look up, so zero changes are enough to refuse an insert. For an
    // existing key, rowExists tells a record that was kept from one already gone.
    if (own == 0 && (key == 0 || rowExists(key))) {
        throw DbError(refused, SQLITE_CONSTRAINT_TRIGGER);
    }
    if (all != own) {
        throw DbError(QStringLiteral("The write in \"%1\" was undone: it changed %2 records "
                                     "where it meant one; something in the file, such as a "
                                     "trigger of another program, changed the others")
                          .arg(source_)
                          .arg(all),
                      SQLITE_CONSTRAINT_TRIGGER);
    }
    if (alone) {
        alone->commit();
    }
}
