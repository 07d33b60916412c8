#pragma once

#include <stdexcept>

#include <QString>

// Every failure of the engine: a missing or unusable file, a malformed condition
// or pattern, a field that is not there, no current record. The message says what
// and, for files, which file.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message);
    QString message() const;
};
