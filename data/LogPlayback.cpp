#include "data/LogPlayback.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <sqlite3.h>

#include "data/CheckFindings.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Statement.h"

namespace {

// The first 32 bytes of a log are its header; frames follow.
constexpr qint64 kLogHeaderSize = 32;

// The log and the journal beside the database that hold something the next opening plays
// into it, as full paths: a log with frames, a journal that is not empty.
QStringList logsToPlay(const QString& path) {
    QStringList logs;
    const QFileInfo log(path + QLatin1String("-wal"));
    if (log.isFile() && log.size() > kLogHeaderSize) {
        logs << log.absoluteFilePath();
    }
    const QFileInfo journal(path + QLatin1String("-journal"));
    if (journal.isFile() && journal.size() > 0) {
        logs << journal.absoluteFilePath();
    }
    return logs;
}

QString namesOf(const QStringList& files) {
    QStringList names;
    for (const QString& file : files) {
        names << QFileInfo(file).fileName();
    }
    return names.join(QLatin1String(" and "));
}

void copyInto(const QString& file, const QDir& folder, const QStringList& logs) {
    const QString copy = folder.filePath(QFileInfo(file).fileName());
    QFile source(file);
    if (!source.copy(copy)) {
        throw DbError(QStringLiteral("%1 beside it cannot be checked before it is played into "
                                     "the file: no copy of %2 can be made in %3 (%4). The file "
                                     "and %1 were left as they are")
                          .arg(namesOf(logs), QFileInfo(file).fileName(),
                               QDir::toNativeSeparators(folder.path()), source.errorString()),
                      SQLITE_CANTOPEN);
    }
}

QString damagedFile(const QString& finding) {
    return QStringLiteral("a damaged file (SQLite: %1)").arg(finding);
}

// What the copy is once SQLite has played its log and journal in, as the program would
// when it holds the file (a journal is played back at the first read, and the turn to the
// write-ahead log reads a log found beside the file): empty for a whole file that passes
// the check, or what it is instead.
QString whatPlayingGives(const QString& copy, const QString& path,
                         const Database::ContentCheck& check) {
    try {
        const Connection db = openConnection(copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
        sqlite3_extended_result_codes(db.get(), 1);
        executeSql(db.get(), QStringLiteral("PRAGMA journal_mode = WAL"));
        const QStringList findings =
            checkFindings(db.get(), QStringLiteral("PRAGMA integrity_check(10)"));
        if (findings != QStringList{QStringLiteral("ok")}) {
            return damagedFile(findings.join(QLatin1String("; ")));
        }
        if (check) {
            check(db.get(), path);
        }
        return {};
    } catch (const DbError& e) {
        // The check names the file it was given; here it speaks of what the file would be.
        if (e.message().startsWith(path + QLatin1Char(' '))) {
            return QStringLiteral("a file that ") + e.message().mid(path.size() + 1);
        }
        const bool damaged = e.primaryCode() == SQLITE_CORRUPT || e.primaryCode() == SQLITE_NOTADB;
        return damaged ? damagedFile(e.message())
                       : QStringLiteral("a file SQLite cannot read (%1)").arg(e.message());
    }
}

}  // namespace

void checkLogPlayback(const QString& path, const Database::ContentCheck& check) {
    const QStringList logs = logsToPlay(path);
    if (logs.isEmpty()) {
        return;
    }
    const QTemporaryDir folder;  // made for this user alone
    if (!folder.isValid()) {
        throw DbError(QStringLiteral("%1 beside it cannot be checked before it is played into the "
                                     "file: no temporary folder can be made (%2). The file and "
                                     "%1 were left as they are")
                          .arg(namesOf(logs), folder.errorString()),
                      SQLITE_CANTOPEN);
    }
    const QDir copies(folder.path());
    for (const QString& file : QStringList{path} + logs) {
        copyInto(file, copies, logs);
    }
    const QString result =
        whatPlayingGives(copies.filePath(QFileInfo(path).fileName()), path, check);
    if (!result.isEmpty()) {
        // Which of the two is wrong no check can tell: a log of another file, or an older
        // copy of the file put back beside its own log, give the same.
        throw DbError(QStringLiteral("%1 beside it does not match it: played into the file, it "
                                     "would give %2 (it may be another file's, or the file an "
                                     "older copy put back in its place). The file and %1 were "
                                     "left as they are; move %1 out of the folder to open the "
                                     "file without it")
                          .arg(namesOf(logs), result),
                      SQLITE_CORRUPT);
    }
}
