#pragma once

#include <QString>
#include <QStringList>

// The SQL a recordset runs on its base table, in SQLite's dialect: a row is known by
// its rowid, parameters are ?1, ?2... Every text the engine builds around a table
// comes from here (the source's own query from SourceQuery), so that another engine's
// dialect is written in one place.
class TableSql {
public:
    // The table's name as the file spells it, for a name (?1) in any case.
    static QString tableNamed();
    // The name and the declared type of each column of the table ?1.
    static QString columnsOf();

    // table as the file spells it; fields: the recordset's own, in their order.
    TableSql(const QString& table, const QStringList& fields);

    // The fields of the row ?1.
    QString readRow() const;
    // The rowid and the fields of the rows ?1 to ?count.
    QString readRows(int count) const;
    // The rowid and the fields of every row from rowid ?1 to ?2, in the order stored.
    QString walk() const;
    // The greatest rowid, counting deleted rows too; it needs no pass over the table.
    QString greatestRowid() const;
    // One row when the row ?1 is stored.
    QString rowExists() const;

    // Those of the rowids ?1 to ?count whose rows meet condition.
    QString rowsMeeting(int count, const QString& condition) const;
    // One row when the row ?1 meets condition.
    QString rowMeets(const QString& condition) const;
    // Up to limit rowids of the whole table whose rows meet condition.
    QString allMeeting(const QString& condition, int limit) const;

    // A new row with the fields named set to ?1, ?2...; the others take their defaults.
    QString insert(const QStringList& fields) const;
    // The fields named set to ?1, ?2... in the row whose rowid follows them.
    QString update(const QStringList& fields) const;
    QString remove() const;  // the row ?1

private:
    QString table_;   // quoted
    QString fields_;  // quoted, joined by commas
};
