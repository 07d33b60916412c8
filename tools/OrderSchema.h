#pragma once

#include <vector>

#include <QString>
#include <QStringList>

struct sqlite3;

// One column of a table of olv.mdb: its name as the forms spell it, and its type.
struct OrderColumn {
    const char* name;
    const char* type;
};

struct OrderTable {
    const char* name;
    std::vector<OrderColumn> columns;
};

// The tables of olv.mdb and their columns in order; ordb's in the order the order
// forms set them. Text columns ignore case in = and ORDER BY; status is fixed-width
// ten (the engine pads what it writes there). The one description that the tool,
// the demonstration rows, the benchmarks and the tests read.
const std::vector<OrderTable>& orderTables();

// The column names of one table in order; throws std::logic_error for another name.
QStringList orderColumnNames(const QString& table);

// Throws DbError naming the file at path when the database is not one that the description
// makes: a table or a field of it is missing, or the file holds an object it never makes
// (a trigger, a view, a virtual table, an index of its own) or defines a table or an index
// otherwise, so that a wrong or hostile file is refused before anything reads or writes
// it. An index of the description that a file lacks is let pass: it only speeds up finds.
// Names are compared without regard to case, as SQLite and the engine compare them.
void requireOrderTables(sqlite3* db, const QString& path);

// The tables and indexes as SQL.
QString orderSchemaSql();

// Creates a new, empty order database at path (the tables, no rows). Refuses to
// touch an existing file unless overwrite is set. Throws std::runtime_error.
void createOrderDatabaseFile(const QString& path, bool overwrite);
