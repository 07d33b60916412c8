#pragma once

#include <cstdint>
#include <memory>

#include <QByteArrayView>
#include <QString>

#include "data/Value.h"

struct sqlite3;
struct sqlite3_stmt;

// One prepared SQLite statement that finalizes itself. Every failure becomes a
// DbError carrying SQLite's reason; a failed or finished statement is reset, so
// it never holds a transaction open.
class Statement {
public:
    // Rejects text that holds more than one statement.
    Statement(sqlite3* db, const QString& sql);

    // Resets the statement and clears its bindings, ready for new arguments.
    void restart();
    // Parameters count from 1.
    void bind(int index, const Value& value);
    void bind(int index, std::int64_t value);
    // True while there is a row; resets itself at the end.
    bool step();
    // SQLite's result code of one step, for callers that must tell BUSY or NOTADB apart.
    int tryStep();

    int columnCount() const;
    Value column(int index) const;
    std::int64_t columnInteger(int index) const;
    // A column as SQLite holds it: its type (SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_NULL,
    // or a text for any other), and a text's UTF-8 bytes, valid until the next step.
    int columnType(int index) const;
    double columnReal(int index) const;
    QByteArrayView columnText(int index) const;

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    sqlite3* db_;
    std::unique_ptr<sqlite3_stmt, Finalizer> stmt_;
};

// Runs SQL that returns no rows (or whose rows do not matter), statement by statement.
void executeSql(sqlite3* db, const QString& sql);

// A name as an SQL identifier: "name" with inner quotes doubled.
QString quoteIdentifier(const QString& name);
