// The program: the main window's start-up sequence, then the event loop until
// the clerk ends it.
#include <QCoreApplication>

#include "app/OLV.h"
#include "app/ProgramIdentity.h"
#include "testhook/Kernel32.h"
#include "ui/Application.h"
#include "ui/FormRegistry.h"
#include "ui/Services.h"

int main(int argc, char** argv) {
    Application app(argc, argv);
    identifyProgram();
    // Where the test tool's hook library is looked for: fixed when the program is built.
    kernel32::setSystemDirectory(QStringLiteral(OLV_HOOK_LIBRARY_DIR));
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
