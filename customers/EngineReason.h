#pragma once

#include <QString>

class DbError;

// Why the engine refused, in words a clerk can act on: "the disk is full", "the
// database file is damaged". SQLite's own text is kept beside it by the callers.
QString plainReason(const DbError& error);
