#pragma once

#include <QString>

#include "data/Database.h"

// A log or a journal left beside a database belongs to it only when playing it in gives a
// whole file again: one left by another database, or by another copy of the file, would
// overwrite its pages with theirs. So what playing them gives is found first on a copy of
// the file and of its log and journal, in a private temporary folder: SQLite plays them
// into the copy, and the copy must pass SQLite's integrity check and the content check,
// when one is given.
// The file and everything beside it stay as they are. Does nothing when no log or journal
// with something to play lies beside the file. Throws DbError with the reason, naming the
// log or journal and saying what to do; the caller names the database.
void checkLogPlayback(const QString& path, const Database::ContentCheck& check);
