#pragma once

#include <memory>

#include <QString>

#include "data/Database.h"
#include "data/Recordset.h"

// A named holder of a database path, a record source and the recordset the
// source yields. Not a widget: the forms keep them as members.
class DataControl {
public:
    explicit DataControl(QString name = {});

    QString Name;
    QString DatabaseName;  // relative paths resolve against the current folder
    QString RecordSource;  // a table name or a SELECT text
    bool Exclusive = false;
    bool ReadOnly = false;

    // Opens a new recordset from RecordSource, its first record current; with
    // ReadOnly it refuses AddNew, Edit and Delete. Before a recordset has been given
    // to this control it opens DatabaseName; after, it runs on the database of the
    // recordset it was given (which keeps its own access). On failure it throws and
    // keeps the recordset it had.
    void Refresh();

    // Null before the first Refresh or assignment.
    std::shared_ptr<Recordset> recordset() const;
    // Shares rs: both controls then have one current record and one edit buffer.
    void setRecordset(std::shared_ptr<Recordset> rs);

private:
    std::shared_ptr<Database> db_;
    std::shared_ptr<Recordset> rs_;
};
