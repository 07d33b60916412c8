#include "app/ProgramIdentity.h"

#include <QGuiApplication>

void identifyProgram() {
    QCoreApplication::setApplicationName(QStringLiteral("olv"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Thornvale - order entry"));
}
