/*
 * Finds a folder olv can work in and keeps the choice in a settings file between starts. resolve()
 * returns the saved folder at once if problem() finds nothing wrong with it; otherwise it asks in
 * a loop until a folder passes or the clerk cancels. A reason found in one round is carried in why
 * to the next question.
 */
#include "launcher/ShopFolder.h"

#include <cstdio>
#include <memory>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

#include "data/FileAccess.h"

namespace {

const QString kDatabaseName = QStringLiteral("olv.mdb");
const QString kFolderKey = QStringLiteral("folder");

std::unique_ptr<QSettings> settings() {
    return std::make_unique<QSettings>(QStringLiteral("olv"), QStringLiteral("olv-shop"));
}

// Runs olv-makedb on the folder; what it said when it failed, else empty.
QString makeDatabase(const QString& makedb, const QString& folder) {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(makedb, {folder});
    // There is no time limit; a tool that cannot be started also ends up here.
    if (!tool.waitForFinished(-1)) {
        return QStringLiteral("%1 could not be run: %2").arg(makedb, tool.errorString());
    }
    // The exit status is tested first because the exit code means nothing after a crash.
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        const QString said = QString::fromLocal8Bit(tool.readAll()).trimmed();
        return said.isEmpty() ? QStringLiteral("%1 failed").arg(makedb) : said;
    }
    return {};
}

}  // namespace

QString ShopFolder::saved() {
    return settings()->value(kFolderKey).toString();
}

bool ShopFolder::save(const QString& folder) {
    const auto s = settings();
    s->setValue(kFolderKey, folder);
    // setValue() alone may leave the change in memory; sync() writes it out, so that status() can
    // report a failed write.
    s->sync();
    return s->status() == QSettings::NoError;
}

bool ShopFolder::holdsDatabase(const QString& folder) {
    // An empty name is turned away first, as QDir would take it for the current folder.
    return !folder.isEmpty() && QFileInfo(QDir(folder).filePath(kDatabaseName)).isFile();
}

// The checks go from the folder inwards, so a missing folder is not reported as one without a
// database.
QString ShopFolder::problem(const QString& folder) {
    const QString shown = QDir::toNativeSeparators(folder);
    const QFileInfo info(folder);
    if (!info.exists()) {
        return QStringLiteral(
                   "The shop's folder %1 is missing: a share that is not mounted, or a "
                   "folder moved or removed.")
            .arg(shown);
    }
    if (!info.isDir()) {
        return QStringLiteral("The shop's folder %1 is not a folder.").arg(shown);
    }
    if (!holdsDatabase(folder)) {
        return QStringLiteral("The shop's folder %1 holds no order database (%2).")
            .arg(shown, kDatabaseName);
    }
    if (!isWritable(info) || !isWritable(QFileInfo(QDir(folder).filePath(kDatabaseName)))) {
        return whoMustWrite(folder);
    }
    return {};
}

QString ShopFolder::resolve(ShopQuestions& ask, bool chooseAgain, const QString& makedb) {
    const QString before = saved();
    QString why;
    if (!chooseAgain && !before.isEmpty()) {
        why = problem(before);
        if (why.isEmpty()) {
            return before;
        }
    }
    for (;;) {
        const QString chosen = ask.chooseFolder(before.isEmpty() ? QDir::homePath() : before, why);
        if (chosen.isEmpty()) {
            return {};
        }
        const QString folder = QDir(chosen).absolutePath();
        // Cleared so that a No below leads to a new choice without the previous round's warning.
        why.clear();
        if (!holdsDatabase(folder)) {
            const bool heldBefore = !before.isEmpty() && QDir(folder) == QDir(before);
            if (!ask.confirmNewDatabase(folder, heldBefore)) {
                continue;
            }
            why = makeDatabase(makedb, folder);
            if (!why.isEmpty()) {
                continue;
            }
        }
        // This also runs after olv-makedb succeeds, so a new folder passes the same test as a
        // saved one before it is kept.
        why = problem(folder);
        if (!why.isEmpty()) {
            continue;
        }
        // A failed save does not stop the start, since the folder itself has passed.
        if (!save(folder)) {
            const QString file = settings()->fileName();
            std::fprintf(stderr, "olv-shop: the shop's folder could not be saved in %s\n",
                         qPrintable(file));
            ask.tell(QStringLiteral("The shop's folder could not be saved in %1, so it will be "
                                    "asked for again at the next start.")
                         .arg(QDir::toNativeSeparators(file)));
        }
        return folder;
    }
}
