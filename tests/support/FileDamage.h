#pragma once

#include <QString>

// Spoils every page of an SQLite file but the first, as a failing disk would:
// the file still opens and names its tables, but no table can be read whole.
void damageTablePages(const QString& path);
