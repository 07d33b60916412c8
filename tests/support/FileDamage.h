#pragma once

#include <QString>

// Spoils every page of an SQLite file but the first, as a failing disk would:
// the file still opens and names its tables, but no table can be read whole.
void damageTablePages(const QString& path);

// Overwrites the first page of a table's records in the working folder's olv.mdb and
// drops the cached pages, as a disk fault in the middle of a session would; through the
// program's own connection when the program holds the file open.
void damageTable(const char* table);

// Makes the working folder's olv.mdb refuse some writes, as a full disk would part way
// through a store: writes ("UPDATE ON ordb", "INSERT ON ordb") fail for every row the
// condition holds for, until allowWrites.
void refuseWrites(const QString& writes, const QString& when = QStringLiteral("1"));
void allowWrites();
