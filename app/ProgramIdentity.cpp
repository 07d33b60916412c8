#include "app/ProgramIdentity.h"

#include <QCoreApplication>

void identifyProgram() {
    QCoreApplication::setApplicationName(QStringLiteral("olv"));
}
