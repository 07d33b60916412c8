#include "app/DatabaseBackup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <sqlite3.h>

#include "common/EngineFailure.h"
#include "data/Backup.h"
#include "data/DbError.h"
#include "ui/Dialogs.h"
#include "ui/Services.h"

namespace {

const QString kTitle = QStringLiteral("Back Up");
const QString kFilter = QStringLiteral("Order files (*.mdb);;All files (*)");
// About 4 MiB a step: the progress moves and Cancel is seen often enough.
constexpr int kPagesPerStep = 1024;
constexpr int kWaitMs = 20;
constexpr int kLongestWaitMs = 10000;

// A target refused before any copying says why in its own words; a failure of the copy
// itself in the clerk's words, then the engine's. Only a damaged order file is the order
// file's fault: a copy that could not be written (a full disk) leaves it as whole as it was.
QString notWritten(const QString& target, const DbError& error) {
    const QString advice = QStringLiteral("Nothing was written under that name.");
    switch (error.primaryCode()) {
        case 0:
            return error.message() + QStringLiteral("\r\n") + advice;
        case SQLITE_CORRUPT:
        case SQLITE_BUSY:
            return engineFailureText(
                QStringLiteral("The order file was not backed up to %1").arg(target), error,
                advice);
        default:
            return engineFailureText(
                QStringLiteral("The copy of the order file to %1 could not be written completely")
                    .arg(target),
                error, QStringLiteral("The order file itself is whole. ") + advice);
    }
}

}  // namespace

DatabaseBackup::DatabaseBackup(const Database& source) : source_(source) {}

QString DatabaseBackup::suggestedFileName() {
    return QDir::current().filePath(
        QStringLiteral("olv-%1.mdb").arg(services().Today().toString(Qt::ISODate)));
}

bool DatabaseBackup::Run() {
    const QString target = dialogs().GetSaveFileName(kTitle, suggestedFileName(), kFilter);
    if (target.isEmpty()) {
        return false;
    }
    try {
        if (!copyTo(target)) {
            services().MsgBox(
                QStringLiteral("The backup was cancelled; nothing was written to %1.").arg(target),
                MB_ICONINFORMATION, kTitle);
            return false;
        }
    } catch (const DbError& error) {
        services().MsgBox(notWritten(target, error), MB_ICONERROR, kTitle);
        return false;
    }
    services().MsgBox(QStringLiteral("The order file was backed up to %1.").arg(target),
                      MB_ICONINFORMATION, kTitle);
    return true;
}

// False when the clerk cancelled; the unfinished copy is gone with the backup.
bool DatabaseBackup::copyTo(const QString& target) {
    Backup backup(source_, target);
    const auto progress = dialogs().ShowProgress(
        kTitle, QStringLiteral("Backing up the order file to %1").arg(target));
    QElapsedTimer waiting;
    for (Backup::Step step; (step = backup.step(kPagesPerStep)) != Backup::Step::Done;) {
        progress->setMaximum(backup.pageCount());
        progress->setValue(backup.pagesCopied());
        if (progress->wasCanceled()) {
            return false;
        }
        if (step != Backup::Step::Waiting) {
            waiting.invalidate();
            continue;
        }
        if (!waiting.isValid()) {
            waiting.start();
        } else if (waiting.elapsed() > kLongestWaitMs) {
            throw DbError(QStringLiteral("Cannot copy the database to \"%1\": it stayed busy "
                                         "with a write; try again")
                              .arg(backup.target()),
                          SQLITE_BUSY);
        }
        QThread::msleep(kWaitMs);
    }
    // A Cancel pressed during the last step still counts: the copy has no name yet.
    progress->setValue(backup.pagesCopied());
    if (progress->wasCanceled()) {
        return false;
    }
    backup.finish();
    return true;
}
