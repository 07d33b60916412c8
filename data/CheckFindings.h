#pragma once

#include <QStringList>

struct sqlite3;

// What one of SQLite's checks of a whole file ("PRAGMA quick_check(1)", "PRAGMA
// integrity_check(10)") finds on a connection: "ok" alone for a whole file, else each
// finding, without the lines that only name the database; a check that cannot run at all
// finds SQLite's reason.
QStringList checkFindings(sqlite3* db, const QString& check);
