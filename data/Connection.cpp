/*
 * Opens SQLite connections that close themselves and hands them out only after the protective
 * settings have been confirmed.
 */
#include "data/Connection.h"

#include <QFile>
#include <QString>

#include <sqlite3.h>

#include "data/DbError.h"

void ConnectionCloser::operator()(sqlite3* db) const {
    // The v2 close accepts null, and puts off the real closing while statements or backups are
    // still open.
    sqlite3_close_v2(db);
}

Connection openConnection(const QString& path, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    // Owned before rc is checked, because SQLite usually gives a handle even when opening fails,
    // and it must be closed then too.
    Connection db(raw);
    if (rc != SQLITE_OK) {
        throw DbError(db ? QString::fromUtf8(sqlite3_errmsg(db.get()))
                         : QString::fromUtf8(sqlite3_errstr(rc)),
                      db ? sqlite3_extended_errcode(db.get()) : rc);
    }
    useDefensiveSettings(db.get());
    return db;
}

void useDefensiveSettings(sqlite3* db) {
    // clang-format off
    const struct { int option; int value; const char* name; } settings[] = {
        {SQLITE_DBCONFIG_DEFENSIVE,             1, "defensive mode"},
        {SQLITE_DBCONFIG_TRUSTED_SCHEMA,        0, "an untrusted schema"},
        {SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, "no extension loading"},
    };
    // clang-format on
    for (const auto& setting : settings) {
        // SQLite writes the setting in force here; starting from -1, a value never written cannot
        // pass for 0 or 1.
        int now = -1;
        const int rc = sqlite3_db_config(db, setting.option, setting.value, &now);
        if (rc != SQLITE_OK || now != setting.value) {
            throw DbError(QStringLiteral("SQLite refuses %1").arg(QLatin1String(setting.name)),
                          rc == SQLITE_OK ? SQLITE_MISUSE : rc);
        }
    }
}
