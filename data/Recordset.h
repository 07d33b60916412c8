#pragma once

#include <cstdint>
#include <memory>

#include <QString>
#include <QStringList>

#include "data/Value.h"

class Database;

// A dynaset over one base table: the ordered row keys of a query, with field
// values read by key. Shared by every data control it is given to: one current
// record, one edit buffer. Every operation that fails throws DbError.
class Recordset {
public:
    Recordset(std::shared_ptr<Database> db, const QString& source);
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Search forwards (FindFirst from the first record, FindNext from the one
    // after the current) for a record meeting a WHERE-style condition. A found
    // record becomes current; otherwise the current record stays and NoMatch is true.
    void FindFirst(const QString& condition);
    void FindNext(const QString& condition);
    bool NoMatch() const;

    void MoveFirst();  // on an empty recordset: nothing happens
    void MoveNext();   // past the last record: EOF
    void MoveLast();
    void MovePrevious();
    bool IsBOF() const;
    bool IsEOF() const;
    // The full count of records (always complete, MoveLast or not).
    std::int64_t RecordCount() const;

    // Field of the current record; names ignore case. A name that is not one of
    // the recordset's fields, or no current record, throws.
    Value Fields(const QString& name) const;
    bool HasField(const QString& name) const;
    QStringList FieldNames() const;

    // AddNew starts a blank record, Edit copies the current one into the edit
    // buffer; Collect sets a field of the buffer; Update stores it. After storing
    // an added record the record that was current before AddNew is current again.
    void AddNew();
    void Edit();
    void Collect(const QString& name, const Value& value);
    void Update();
    void CancelUpdate();
    // Removes the current record; there is no current record until the next move.
    void Delete();

    const std::shared_ptr<Database>& database() const;
    const QString& source() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
