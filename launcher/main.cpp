// olv-shop: starts olv in the shop's folder, which olv itself never asks for
// (it opens olv.mdb in its current folder). The desktop entry runs this.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <unistd.h>

#include <QFile>
#include <QString>

#include "launcher/ShopDialogs.h"
#include "launcher/ShopFolder.h"

int main(int argc, char** argv) {
    const bool chooseAgain = argc == 2 && std::strcmp(argv[1], "--choose") == 0;
    if (argc > 2 || (argc == 2 && !chooseAgain)) {
        std::fputs("usage: olv-shop [--choose]\n", stderr);
        return 2;
    }
    // olv and olv-makedb are installed beside this program.
    std::error_code error;
    const std::filesystem::path bin =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    if (error) {
        std::fprintf(stderr, "olv-shop: cannot find its own folder: %s\n", error.message().c_str());
        return 1;
    }
    QString folder;
    {
        ShopDialogs ask(argc, argv);
        folder = ShopFolder::resolve(ask, chooseAgain,
                                     QString::fromStdString((bin / "olv-makedb").string()));
    }  // no window or display connection is handed on to olv
    if (folder.isEmpty()) {
        return 1;
    }
    if (chdir(QFile::encodeName(folder).constData()) != 0) {
        std::fprintf(stderr, "olv-shop: %s: %s\n", qPrintable(folder), std::strerror(errno));
        return 1;
    }
    const std::string olv = (bin / "olv").string();
    execl(olv.c_str(), "olv", static_cast<char*>(nullptr));
    std::fprintf(stderr, "olv-shop: %s: %s\n", olv.c_str(), std::strerror(errno));
    return 1;
}
