#pragma once

#include <QString>

// The tables and indexes of olv.mdb. Text columns ignore case in = and ORDER BY;
// status is fixed-width ten (the engine pads what it writes there).
QString orderSchemaSql();

// Creates a new, empty order database at path (the tables, no rows). Refuses to
// touch an existing file unless overwrite is set. Throws std::runtime_error.
void createOrderDatabaseFile(const QString& path, bool overwrite);
