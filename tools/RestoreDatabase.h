#pragma once

#include <QString>

// Puts a backup in place of the order database dir/olv.mdb. The backup must check out
// whole (SQLite's integrity check) and hold the tables the program reads, each with its
// fields; an existing olv.mdb is replaced only with force, and never while a running
// program holds it. The new file takes the name in one step, so a failure leaves the old
// olv.mdb as it was. Throws std::runtime_error saying what failed.
void restoreDatabase(const QString& backup, const QString& dir, bool force);
