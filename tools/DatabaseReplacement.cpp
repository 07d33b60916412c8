/*
 * Puts a new database file in place of an old one without letting the old one's journals apply to
 * it. replaceDatabase moves the journals aside, runs the caller's put(), then deletes them, or
 * moves them back if anything throws. It returns messages about the stores lost that way.
 * checkNotInUse is a separate step, which the caller has to run beforehand.
 */
#include "tools/DatabaseReplacement.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "data/DatabaseFiles.h"
#include "data/DbError.h"
#include "data/FileHold.h"

namespace {

// The header of a write-ahead log; anything past it is stores.
constexpr qint64 kLogHeader = 32;

[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

std::filesystem::path nativePath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Replaces an existing target, which QFile::rename refuses to do; the move onto the placeholder
// from placeAside depends on that. A true error code means failure.
std::error_code rename(const QString& from, const QString& to) {
    std::error_code error;
    std::filesystem::rename(nativePath(from), nativePath(to), error);
    return error;
}

// What discarding the journal loses, or empty when it holds nothing that matters.
QString whatIsDiscarded(const QString& journal, bool withFile) {
    const QFileInfo info(journal);
    const QString name = QDir::toNativeSeparators(info.absoluteFilePath());
    if (journal.endsWith(QLatin1String("-wal")) && info.size() > kLogHeader) {
        return withFile ? QStringLiteral(
                              "%1 held stores not yet in the olv.mdb it replaced; they "
                              "are discarded with it")
                              .arg(name)
                        : QStringLiteral(
                              "%1 was left without its olv.mdb; the stores it held "
                              "are discarded")
                              .arg(name);
    }
    if (journal.endsWith(QLatin1String("-journal")) && info.size() > 0) {
        return QStringLiteral(
                   "%1 held a store the replaced olv.mdb never finished; it is "
                   "discarded")
            .arg(name);
    }
    return {};
}

// A name nobody uses beside the journal, to keep it under while the new file takes its place.
QString placeAside(const QString& journal) {
    const QFileInfo info(journal);
    // Creating the file reserves the name, and using the journal's own directory keeps the later
    // rename within one file system.
    QTemporaryFile aside(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                         QStringLiteral(".old-XXXXXX"));
    aside.setAutoRemove(false);
    if (!aside.open()) {
        fail(QStringLiteral("%1: cannot move it out of the way: %2")
                 .arg(journal, aside.errorString()));
    }
    return aside.fileName();
}

}  // namespace

void checkNotInUse(const QString& path) {
    if (!QFileInfo::exists(path)) {
        return;
    }
    try {
        // Only a running copy's mark: opening the file with SQLite would play its log.
        if (FileHold(path).heldElsewhere()) {
            fail(QStringLiteral("%1 is in use by a running program; close it first").arg(path));
        }
    } catch (const DbError& e) {
        fail(e.message());
    }
}

QStringList replaceDatabase(const QString& path, const std::function<void()>& put) {
    // Read before put() runs, since put() may create the file.
    const bool withFile = QFileInfo::exists(path);
    QStringList discarded;
    std::vector<std::pair<QString, QString>> moved;  // journal, where it is kept meanwhile
    try {
        for (const QString& journal : databaseFiles(path).mid(1)) {
            const QFileInfo info(journal);
            // exists() follows links and is false for a dangling one, so links are tested for
            // separately.
            if (!info.exists() && !info.isSymLink()) {
                continue;
            }
            const QString lost = whatIsDiscarded(journal, withFile);
            const QString aside = placeAside(journal);
            if (const std::error_code error = rename(journal, aside)) {
                // Not yet in moved, so the handler below would leave this placeholder behind.
                QFile::remove(aside);
                fail(QStringLiteral("%1: cannot move it out of the way: %2")
                         .arg(journal, QString::fromStdString(error.message())));
            }
            moved.emplace_back(journal, aside);
            if (!lost.isEmpty()) {
                discarded << lost;
            }
        }
        put();
    } catch (...) {
        // Errors while moving back are ignored so that the caller gets the original exception.
        for (const auto& [journal, aside] : moved) {
            (void)rename(aside, journal);
        }
        throw;
    }
    // Reached only after put() returned normally; put() has to throw to report failure.
    for (const auto& [journal, aside] : moved) {
        QFile::remove(aside);
    }
    return discarded;
}
