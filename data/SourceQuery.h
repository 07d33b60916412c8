#pragma once

#include <QString>
#include <QStringList>

// What the engine reads from a record source: a table name, or a SELECT in the
// Jet dialect over one table with a field list or *. From it come the base
// table, the fields asked for and the query that lists the row keys in order.
class SourceQuery {
public:
    // Throws DbError when the source is not a table name or a SELECT over one table.
    explicit SourceQuery(const QString& source);

    // The base table as written, without brackets or quotes.
    const QString& table() const { return table_; }
    // True for a bare table name and for SELECT *.
    bool allFields() const { return allFields_; }
    // The fields of the list as written, without brackets (empty with allFields).
    const QStringList& fieldNames() const { return fieldNames_; }
    // True when every row of the table belongs to the source (no WHERE, only ORDER BY).
    bool coversTable() const { return coversTable_; }
    // True for a bare table name, which has no condition that a row could fail.
    bool isTableName() const { return fromTail_ < 0; }
    // The row keys of the source in its order.
    QString keyQuery() const;
    // The same rows in the same order, with the columns given.
    QString rowQuery(const QString& columns) const;

private:
    QString source_;
    QString table_;
    QStringList fieldNames_;
    bool allFields_ = false;
    bool coversTable_ = false;
    qsizetype fromTail_ = -1;  // where the text after FROM begins; -1 for a bare table name
};

// Throws DbError unless a find condition stands by itself, so that it means the
// same in every query the engine builds around it: its parentheses pair up, and
// it holds no parameter (? :name @name $name), which would take the engine's own.
void requireSelfContainedCondition(const QString& condition);
