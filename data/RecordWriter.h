#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "data/Statement.h"
#include "data/TableSql.h"
#include "data/Value.h"

class Database;

// Writes one record of a base table at a time. A write must change that record and
// nothing else: a trigger in the file (another program may add one) could drop it, or
// change other records with it. Such a write is refused and undone with everything done
// with it; one made outside a transaction runs in one of its own.
class RecordWriter {
public:
    // source: the record source, as errors name it.
    RecordWriter(Database& db, const TableSql& sql, const QString& source);

    // A new record with the fields named set to values, the others to their defaults;
    // returns its key.
    std::int64_t insert(const QStringList& fields, const std::vector<Value>& values);
    // Sets the fields named of the record key; nothing happens when none is named.
    // Throws DbError when the record is no longer in the file.
    void update(std::int64_t key, const QStringList& fields, const std::vector<Value>& values);
    void remove(std::int64_t key);

    bool rowExists(std::int64_t key);

private:
    Statement& cachedStatement(const QString& sql);
    void run(Statement& write, std::int64_t key, const QString& refused);

    Database& db_;
    TableSql sql_;
    QString source_;
    std::map<QString, Statement> statements_;
    std::optional<Statement> exists_;
};
