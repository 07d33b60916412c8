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
    enum class Access { ReadWrite, ReadOnly };

    // A read-only recordset refuses AddNew, Edit and Delete.
    Recordset(std::shared_ptr<Database> db, const QString& source,
              Access access = Access::ReadWrite);
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Search forwards (FindFirst from the first record, FindNext from the one
    // after the current) for a record meeting a WHERE-style condition. A found
    // record becomes current; otherwise the current record stays and NoMatch is true.
    void FindFirst(const QString& condition);
    void FindNext(const QString& condition);
    bool NoMatch() const;

    // Moves and finds drop an edit buffer that was not stored.
    void MoveFirst();     // on an empty recordset: nothing happens
    void MoveNext();      // past the last record: EOF; at EOF it throws
    void MoveLast();      // on an empty recordset: nothing happens
    void MovePrevious();  // before the first record: BOF; at BOF it throws
    bool IsBOF() const;
    bool IsEOF() const;
    // The full count of records, MoveLast or not: it reads every key still to come.
    std::int64_t RecordCount() const;

    // Field of the current record (of the edit buffer between AddNew or Edit and
    // Update); names ignore case. A name that is not one of the recordset's fields,
    // or no current record, throws.
    Value Fields(const QString& name) const;
    bool HasField(const QString& name) const;
    QStringList FieldNames() const;

    // AddNew starts a blank record, Edit copies the current one into the edit
    // buffer; Collect sets a field of the buffer; Update stores it. After storing
    // an added record the record that was current before AddNew is current again.
    // A text for a fixed-width field (CHAR(n)) is padded with blanks to n; a longer
    // one throws at Collect, as the field cannot hold it. Numbers are stored as
    // they are, with the column's type deciding their form (-1 into a text field
    // reads back "-1"). A failed Update keeps the buffer.
    void AddNew();
    void Edit();
    void Collect(const QString& name, const Value& value);
    void Update();
    void CancelUpdate();
    // Removes the current record; there is no current record until the next move.
    void Delete();

    const std::shared_ptr<Database>& database() const;
    const QString& source() const;
    bool isReadOnly() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
