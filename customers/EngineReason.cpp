/*
 * Turns an engine error into words for the counter by looking for known fragments of SQLite's text
 * in its message, with one general phrase for the rest.
 */
#include "customers/EngineReason.h"

#include "data/DbError.h"

namespace {

// SQLite's texts for the causes a clerk may meet, and what they mean at the counter.
struct Cause {
    const char* engineText;
    const char* plain;
};

// clang-format off
const Cause kCauses[] = {
    {"database or disk is full",          "the disk is full, or the database file has reached its size limit"},
    {"disk I/O error",                    "the disk could not be written or read; it may be full, or the file may be at a size limit"},
    {"database disk image is malformed",  "the database file is damaged"},
    {"file is not a database",            "the database file is damaged"},
    {"readonly database",                 "the database file may not be written"},
    {"database is locked",                "the database file is in use by another program"},
    {"UNIQUE constraint failed",          "another record already has that customer number"},
    {"too long for the field",            "a field is longer than the file can hold"},
};
// clang-format on

}  // namespace

QString plainReason(const DbError& error) {
    const QString engine = error.message();
    // The first match wins, so a narrower text must stand above a wider one that it contains.
    for (const Cause& cause : kCauses) {
        // SQLite puts words around these fragments, as in "attempt to write a readonly database",
        // so a part of the message is enough.
        if (engine.contains(QLatin1String(cause.engineText), Qt::CaseInsensitive)) {
            return QLatin1String(cause.plain);
        }
    }
    return QStringLiteral("the database engine refused it");
}
