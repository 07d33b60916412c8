#pragma once

#include <QString>
#include <QStringList>

// The files SQLite keeps for the database at path: the file itself, then its rollback
// journal, its write-ahead log and the log's index, each named after the file.
QStringList databaseFiles(const QString& path);

// Which of the database's files candidate is, by its name, by a link or by another
// spelling of the same path: that file's path from databaseFiles(database), or empty when
// candidate is none of them. A file that does not exist yet counts by its path.
QString databaseFileAt(const QString& candidate, const QString& database);
