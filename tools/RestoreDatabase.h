#pragma once

#include <QString>
#include <QStringList>

// Puts a backup in place of the order database dir/olv.mdb. The backup must check out
// whole (SQLite's integrity check) and hold the tables the program reads, each with its
// fields, and be neither olv.mdb nor one of its journals; an existing olv.mdb is replaced
// only with force, and never while a running program holds it. Every check comes before
// any change, and the new file takes the name in one step: a failure leaves the folder as
// it was, the old olv.mdb with its journals. Returns what replacing discarded of the old
// file's journals (replaceDatabase). Throws std::runtime_error saying what failed.
QStringList restoreDatabase(const QString& backup, const QString& dir, bool force);
