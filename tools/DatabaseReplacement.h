#pragma once

#include <functional>

#include <QString>
#include <QStringList>

// Refuses while a running program holds the order database at path, without touching the
// file or the journals beside it. Throws std::runtime_error.
void checkNotInUse(const QString& path);

// Puts a new order database in place of the one at path: put gives the new file the name.
// The old file's journals (from a crash, say), which SQLite would play into the new file as
// if they were its own, are moved out of the way first; when put throws they come back, so
// the folder is as it was, and once it succeeded they are removed. Returns a line for each
// journal that still held stores or an unfinished one, saying that they were discarded.
// Throws std::runtime_error.
QStringList replaceDatabase(const QString& path, const std::function<void()>& put);
