#include "tools/DatabaseReplacement.h"

#include <stdexcept>

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include "data/Database.h"
#include "data/DbError.h"

namespace {

[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

// The program's own open refuses a file that a running copy holds. Whether the old file
// opens otherwise does not matter: it is being replaced.
void checkNotInUse(const QString& path) {
    try {
        Database::open(path, Database::Access::Exclusive);
    } catch (const DbError& e) {
        if (e.primaryCode() == SQLITE_BUSY) {
            fail(QStringLiteral("%1 is in use by a running program; close it first").arg(path));
        }
    }
}

}  // namespace

void prepareReplacement(const QString& path) {
    if (QFileInfo::exists(path)) {
        checkNotInUse(path);
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QString journal = path + QLatin1String(suffix);
        if (QFileInfo::exists(journal) && !QFile::remove(journal)) {
            fail(QStringLiteral("%1: cannot remove it").arg(journal));
        }
    }
}
