#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "data/Value.h"

// The records a source selects from the working folder's olv.mdb, read through the
// program's own connection when the program holds the file open: the field names, and
// each record's values in that order.
struct StoredRecords {
    QStringList fields;
    std::vector<std::vector<Value>> rows;
};
StoredRecords storedRecords(const QString& source);

// A value with its kind, "integer -1" or "text '-1'", so that a changed type shows.
QString valueWithKind(const Value& value);

// The raw bytes of the database file in the folder and of any journal beside it.
QByteArray databaseBytes(const QString& folder);

// "INSERT INTO table (every column of the table, in the schema's order)", for the values
// that follow in that order.
QString insertInto(const char* table);
