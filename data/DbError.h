#pragma once

#include <stdexcept>

#include <QString>

// Every failure of the engine: a missing or unusable file, a malformed condition
// or pattern, a field that is not there, no current record. The message says what
// and, for files, which file.
class DbError : public std::runtime_error {
public:
    // code: SQLite's extended result code when SQLite refused, or the one SQLite gives for
    // the same fault (SQLITE_TOOBIG for a text too long for its field); 0 for the engine's
    // own refusals (no current record, an unknown field).
    explicit DbError(const QString& message, int code = 0);
    QString message() const;
    int code() const { return code_; }
    // The primary result code (SQLITE_FULL, SQLITE_CORRUPT...), 0 when SQLite did not refuse.
    int primaryCode() const { return code_ & 0xff; }

private:
    int code_;
};
