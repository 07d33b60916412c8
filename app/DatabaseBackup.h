#pragma once

#include <QString>

class Database;

// Backs the open order database up into a file the clerk names. The copy is written while
// the program keeps its hold on the file, with progress and Cancel for a large file, and
// the clerk is told where it went or why nothing was written.
class DatabaseBackup {
public:
    explicit DatabaseBackup(const Database& source);

    // The file offered first: olv-YYYY-MM-DD.mdb, today's date, in the working folder.
    static QString suggestedFileName();

    // Asks for the file name and writes the copy; true when a copy was written.
    bool Run();

private:
    bool copyTo(const QString& target);

    const Database& source_;
};
