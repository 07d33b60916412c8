#pragma once

#include <QString>

// The files SQLite keeps beside a database file: the write-ahead log (olv.mdb-wal), its
// index (olv.mdb-shm) and the rollback journal (olv.mdb-journal). Each check throws
// DbError with the reason, naming the companion and saying what to do; the caller names
// the database.

// Refuses a companion that is not a file, or that this user cannot write: SQLite would
// open it read-only, and every store would fail.
void requireWritableCompanions(const QString& path);

// Before a file is turned to the write-ahead log: room on the disk for the log's index,
// which SQLite makes at the first read after the turn. Without it the file would be left
// in the log's mode with no way to read it.
void requireRoomForLogIndex(const QString& path);

// SQLite's failure to make or map the log's index (SQLITE_IOERR_SHM...), told with the
// file's name and the system's reason; empty for any other failure.
QString logIndexFailure(const QString& path, int extendedCode, int systemError);
