#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "data/Statement.h"
#include "data/Value.h"

class Database;
struct TableRows;

// Writes rows into one table of an open database through one prepared INSERT,
// each row's values bound in the order of the fields given. Throws DbError.
class TableWriter {
public:
    TableWriter(Database& db, const QString& table, const QStringList& fields);
    void write(const std::vector<Value>& values);

private:
    Statement insert_;
    std::size_t fields_;
};

// Writes every row of rows.
void writeRows(Database& db, const TableRows& rows);
