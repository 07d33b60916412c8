// The program: the main window's start-up sequence, then the event loop until
// the clerk ends it.
#include <QCoreApplication>

#include "app/OLV.h"
#include "ui/Application.h"
#include "ui/FormRegistry.h"
#include "ui/Services.h"

int main(int argc, char** argv) {
    Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("olv"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Thornvale - order entry"));
    int status = 0;
    {
        OLV olv;
        olv.Load();
        if (!services().Ended()) {
            status = QCoreApplication::exec();
        }
        forms.destroyAll();
    }
    return services().Ended() ? services().ExitStatus() : status;
}
