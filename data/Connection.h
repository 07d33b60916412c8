#pragma once

#include <memory>

class QString;
struct sqlite3;

struct ConnectionCloser {
    void operator()(sqlite3* db) const;
};
// An SQLite connection that closes itself.
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

// Opens the file at path with SQLite's open flags, with the settings every connection of
// the program has (useDefensiveSettings). Throws DbError with SQLite's reason and code.
Connection openConnection(const QString& path, int flags);

// A file from elsewhere runs no code of its own through the connection: SQLite's
// defensive mode, a schema that is not trusted (so that triggers, views and indexes use
// only the functions SQLite deems harmless, none of the program's own), and no loading of
// extensions. Set before the first statement reads the schema. Throws DbError when SQLite
// refuses a setting.
void useDefensiveSettings(sqlite3* db);
