#pragma once

#include <QString>

// Makes way for a new olv.mdb at path: refuses while a running program holds the old
// file, and removes the journals left beside it (from a crash, say), which SQLite would
// otherwise play into the new file as if they were its own. Throws std::runtime_error.
void prepareReplacement(const QString& path);
