#pragma once

#include <QString>

struct sqlite3;

// The parts of the Jet dialect that SQLite lacks.

// A text as a single-quoted constant with each quote doubled: O'Neil -> 'O''Neil'.
// Every text from a control or a record that goes into a condition goes through here.
// A text holding NUL characters becomes ('A' || char(0) || 'B'), the one form SQL has for it.
QString quoteText(const QString& text);

// The condition that a field equals a text: [order_number] = 'O''NJ01-01'.
QString fieldIs(const QString& field, const QString& text);

// The condition that a field holds exactly the text, case and every byte alike, where
// fieldIs ignores case: the key of a record chosen from a list, which must be that record
// and no other. A stored text that is not valid UTF-8 never meets it, as it reads back
// other than it is stored.
QString fieldIsExactly(const QString& field, const QString& text);

// A text whose Jet wildcards (* ? # [) match only themselves inside a LIKE pattern.
QString escapeLikePattern(const QString& text);

// Jet's LIKE: * any run, ? one character, # one digit, [abc] [a-z] [!abc] one
// character of (or not of) a list; letters match regardless of case; % and _
// are ordinary. Throws DbError on a malformed pattern (an unterminated [).
bool jetLike(const QString& text, const QString& pattern);

// Installs jetLike as LIKE (two- and three-argument forms) on a connection.
void registerJetFunctions(sqlite3* db);
