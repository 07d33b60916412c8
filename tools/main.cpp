// olv-makedb: makes a working folder for the order-entry program.
#include <cstdio>
#include <exception>

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>

#include "tools/RestoreDatabase.h"
#include "tools/SampleFolder.h"

namespace {

void print(FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

}  // namespace

int main(int argc, char** argv) {
    // The pictures are drawn off screen; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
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
    parser.addOption(help);
    parser.addOption(force);
    parser.addOption(demo);
    parser.addOption(restore);
    parser.addPositionalArgument(
        QStringLiteral("DIR"),
        QStringLiteral("The folder to fill, made when missing (default: the current folder)."),
        QStringLiteral("[DIR]"));

    const bool parsed = parser.parse(app.arguments());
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
    if (!error.isEmpty()) {
        print(stderr, QStringLiteral("olv-makedb: %1\n\n%2").arg(error, parser.helpText()));
        return 2;
    }

    const QString dir = parser.positionalArguments().value(0, QDir::currentPath());
    try {
        if (restoring) {
            restoreDatabase(parser.value(restore), dir, parser.isSet(force));
            print(stdout, QStringLiteral("Restored %1 from %2\n")
                              .arg(QDir::toNativeSeparators(QDir(dir).absoluteFilePath("olv.mdb")),
                                   QDir::toNativeSeparators(parser.value(restore))));
            return 0;
        }
        makeSampleFolder(dir, parser.isSet(force), parser.isSet(demo));
    } catch (const std::exception& e) {
        print(stderr, QStringLiteral("olv-makedb: %1\n").arg(QString::fromUtf8(e.what())));
        return 1;
    }
    print(stdout,
          QStringLiteral("Made %1: olv.mdb%2, olv.bmp and items/\n")
              .arg(QDir::toNativeSeparators(QDir(dir).absolutePath()),
                   parser.isSet(demo) ? QStringLiteral(" with demonstration orders") : QString()));
    return 0;
}
