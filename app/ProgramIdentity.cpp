/*
 * Sets the application's name and default window icon, and assembles that icon from PNG files in
 * the Qt resources.
 */
#include "app/ProgramIdentity.h"

#include <QGuiApplication>

void identifyProgram() {
    QCoreApplication::setApplicationName(QStringLiteral("olv"));
    QGuiApplication::setWindowIcon(programIcon());
}

QIcon programIcon() {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/olv/olv-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}
