#pragma once

#include <QString>

class DbError;

// Why the engine refused, in words a clerk can act on: "the disk is full", "the
// database file is damaged". Told by SQLite's result code, never by its text.
QString plainReason(const DbError& error);

// The text of every failure box that reports an engine failure: what was not done and
// why, in the clerk's words; then what to do, when there is advice; last the engine's
// own words, for whoever looks after the file.
QString engineFailureText(const QString& notDone, const DbError& error, const QString& advice = {});
