// The program: the main window's start-up sequence, then the event loop until
// the clerk ends it.
#include <sys/prctl.h>
#include <sys/resource.h>

#include <QCoreApplication>

#include "app/OLV.h"
#include "app/ProgramIdentity.h"
#include "testhook/Kernel32.h"
#include "ui/Application.h"
#include "ui/FormRegistry.h"
#include "ui/Services.h"

namespace {

// The program's memory holds what the clerk types, a card number at checkout among it: a
// crash must not write it into a core file in the shop's folder, and no other program of
// the same user may read it. Either setting alone keeps the core file away; lowering them
// is always allowed, so neither can fail.
void keepMemoryOutOfCoreFiles() {
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
}

}  // namespace

int main(int argc, char** argv) {
    keepMemoryOutOfCoreFiles();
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
