/*
 * Turns an SQLite failure into text for a message box. The result code selects a plain sentence,
 * which is set between what was not done and the engine's own message.
 */
#include "common/EngineFailure.h"

#include <sqlite3.h>

#include "data/DbError.h"

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// Extended codes first: a unique key is one kind of constraint among several.
const char* plainWords(int code) {
    // The full extended code is compared here, before the mask below drops its upper bits.
    switch (code) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
            return "another record already has that number";
    }
    // The low byte is the primary code: SQLITE_IOERR_WRITE, 778, gives 10, which is SQLITE_IOERR,
    // so every kind of I/O error shares one sentence. Other constraint failures reach the general
    // sentence at the end.
    switch (code & 0xff) {
        case SQLITE_FULL:
            return "the disk is full, or the database file has reached its size limit";
        case SQLITE_IOERR:
            return "the disk could not be written or read; it may be full, or the file may be "
                   "at a size limit";
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return "the database file is damaged";
        case SQLITE_READONLY:
            return "the database file may not be written";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "the database file is in use by another program";
        case SQLITE_CANTOPEN:
            return "the database file could not be opened";
        case SQLITE_TOOBIG:
            return "a field is longer than the file can hold";
        case SQLITE_NOMEM:
            return "the computer is out of memory";
    }
    return "the database engine refused it";
}

}  // namespace

QString plainReason(const DbError& error) {
    return QLatin1String(plainWords(error.code()));
}

QString engineFailureText(const QString& notDone, const DbError& error, const QString& advice) {
    // notDone comes without closing punctuation, as the colon, the reason and the full stop are
    // added here.
    QString text = notDone + QStringLiteral(": ") + plainReason(error) + QLatin1Char('.');
    if (!advice.isEmpty()) {
        text += kLineBreak + advice;
    }
    return text + kLineBreak + kLineBreak + QStringLiteral("Database engine: ") + error.message();
}
