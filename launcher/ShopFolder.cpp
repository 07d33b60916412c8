#include "launcher/ShopFolder.h"

#include <cstdio>
#include <memory>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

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
    if (!tool.waitForFinished(-1)) {
        return QStringLiteral("%1 could not be run: %2").arg(makedb, tool.errorString());
    }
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
    s->sync();
    return s->status() == QSettings::NoError;
}

bool ShopFolder::holdsDatabase(const QString& folder) {
    return !folder.isEmpty() && QFileInfo(QDir(folder).filePath(kDatabaseName)).isFile();
}

QString ShopFolder::resolve(ShopQuestions& ask, bool chooseAgain, const QString& makedb) {
    const QString before = saved();
    if (!chooseAgain && holdsDatabase(before)) {
        return before;
    }
    QString why;
    if (!before.isEmpty() && !chooseAgain) {
        why = QStringLiteral("The shop's folder %1 holds no order database (%2).")
                  .arg(QDir::toNativeSeparators(before), kDatabaseName);
    }
    for (;;) {
        const QString chosen = ask.chooseFolder(before.isEmpty() ? QDir::homePath() : before, why);
        if (chosen.isEmpty()) {
            return {};
        }
        const QString folder = QDir(chosen).absolutePath();
        why.clear();
        if (!holdsDatabase(folder)) {
            if (!ask.confirmNewDatabase(folder)) {
                continue;
            }
            why = makeDatabase(makedb, folder);
            if (!why.isEmpty()) {
                continue;
            }
        }
        if (!save(folder)) {
            std::fprintf(stderr, "olv-shop: the shop's folder could not be saved in %s\n",
                         qPrintable(settings()->fileName()));
        }
        return folder;
    }
}
