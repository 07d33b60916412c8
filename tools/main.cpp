// olv-makedb: makes a working folder for the order-entry program.
#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>

#include "tools/RestoreDatabase.h"
#include "tools/SampleFolder.h"
#include "tools/ShopGroup.h"

namespace {

// Adds no line end, so callers put their own; the text is converted to the locale's encoding for
// the terminal.
void print(FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// What replacing an old olv.mdb discarded, a line each, after what was done.
void tellDiscarded(const QStringList& discarded) {
    for (const QString& line : discarded) {
        print(stdout, line + QLatin1Char('\n'));
    }
}

// The files olv writes, and the folder they lie in, become the group's; the banner and the
// pictures, which it only reads, are given to it to read.
void shareWith(const ShopGroup& group, const QDir& folder, bool restored) {
    // Runs only once the files exist, since giving a missing path to the group throws.
    group.shareFolder(folder.path());
    group.share(folder.filePath(QStringLiteral("olv.mdb")), true);
    // A restore leaves the pictures alone, and the folder may not even have them; sharing a
    // missing banner would make the finished restore fail.
    if (!restored) {
        group.share(folder.filePath(QStringLiteral("olv.bmp")), false);
        group.share(folder.filePath(QStringLiteral("items")), false);
    }
}

}  // namespace

// Returns 0 when the work or the help text is done, 1 when the work failed and 2 for a wrong
// command line.
int main(int argc, char** argv) {
    // The pictures are drawn off screen; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Must come before the QGuiApplication, which picks its platform when constructed. A
        // platform set by the user is kept.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // A write past a file-size limit fails as on a full disk and is told, instead of
    // ending the tool by the signal with its unfinished copy left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("olv-makedb"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Makes a working folder for olv: the order database olv.mdb with a sample\n"
                       "inventory, the banner olv.bmp and the item pictures in items/."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this text."));
    const QCommandLineOption force(QStringLiteral("force"),
                                   QStringLiteral("Replace an existing olv.mdb."));
    const QCommandLineOption demo(
        QStringLiteral("demo"),
        QStringLiteral(
            "Add a few customers and their orders: shipped, pending, never checked out."));
    const QCommandLineOption restore(
        QStringLiteral("restore"),
        QStringLiteral("Put the backup COPY in place of the folder's olv.mdb, once it checks out "
                       "whole; the pictures stay as they are."),
        QStringLiteral("COPY"));
    const QCommandLineOption group(
        QStringLiteral("group"),
        QStringLiteral("Make the folder and olv.mdb writable by the members of GROUP, the users "
                       "who run olv there; what olv makes in the folder is the group's too."),
        QStringLiteral("GROUP"));
    parser.addOption(help);
    parser.addOption(force);
    parser.addOption(demo);
    parser.addOption(restore);
    parser.addOption(group);
    parser.addPositionalArgument(
        QStringLiteral("DIR"),
        QStringLiteral("The folder to fill, made when missing (default: the current folder)."),
        QStringLiteral("[DIR]"));

    // parse() only reports a bad command line, where process() would end the program itself; so
    // the exit codes are decided here.
    const bool parsed = parser.parse(app.arguments());
    // Help wins over the checks below, so --help with two folders still prints the text; an
    // unknown option is an error even beside --help.
    if (parsed && parser.isSet(help)) {
        print(stdout, parser.helpText());
        return 0;
    }
    const bool restoring = parsed && parser.isSet(restore);
    QString error = parsed ? QString() : parser.errorText();
    if (parsed && parser.positionalArguments().size() > 1) {
        error = QStringLiteral("give at most one folder");
    } else if (restoring && parser.isSet(demo)) {
        error = QStringLiteral("--restore and --demo do not go together");
    }
    // Nothing has been written up to here, so a wrong command line leaves the folder untouched.
    if (!error.isEmpty()) {
        print(stderr, QStringLiteral("olv-makedb: %1\n\n%2").arg(error, parser.helpText()));
        return 2;
    }

    const QString dir = parser.positionalArguments().value(0, QDir::currentPath());
    // The absolute path is for sharing and for the messages, so that even a run without DIR names
    // the folder in full.
    const QDir folder(QDir(dir).absolutePath());
    QStringList discarded;
    try {
        // The group is looked up before the folder is made or the database replaced: a mistyped
        // name then fails with nothing changed.
        std::optional<ShopGroup> users;
        if (parser.isSet(group)) {
            users.emplace(parser.value(group));
        }
        discarded = restoring ? restoreDatabase(parser.value(restore), dir, parser.isSet(force))
                              : makeSampleFolder(dir, parser.isSet(force), parser.isSet(demo));
        // If sharing throws, the run ends with 1 although the folder has already been made or
        // restored.
        if (users) {
            shareWith(*users, folder, restoring);
        }
    } catch (const std::exception& e) {
        // The messages of ShopGroup are UTF-8, from toStdString(), and are read back as such.
        print(stderr, QStringLiteral("olv-makedb: %1\n").arg(QString::fromUtf8(e.what())));
        return 1;
    }
    const QString sharing =
        parser.isSet(group) ? QStringLiteral(", writable by the group %1").arg(parser.value(group))
                            : QString();
    if (restoring) {
        // One arg() call fills the three places in a single pass, so a path that itself contains
        // %2 is printed unchanged.
        print(stdout, QStringLiteral("Restored %1 from %2%3\n")
                          .arg(QDir::toNativeSeparators(folder.filePath("olv.mdb")),
                               QDir::toNativeSeparators(parser.value(restore)), sharing));
    } else {
        // With --demo and --group clerks on /srv/shop this prints "Made /srv/shop: olv.mdb with
        // demonstration orders, olv.bmp and items/, writable by the group clerks".
        print(stdout, QStringLiteral("Made %1: olv.mdb%2, olv.bmp and items/%3\n")
                          .arg(QDir::toNativeSeparators(folder.path()),
                               parser.isSet(demo) ? QStringLiteral(" with demonstration orders")
                                                  : QString(),
                               sharing));
    }
    tellDiscarded(discarded);
    return 0;
}
