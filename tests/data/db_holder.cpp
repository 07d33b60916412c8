// A second program for the locking tests: opens a database with the engine,
// says "open" or the error on stdout, and keeps it open until stdin closes.
// With "backup TARGET" it starts a backup of the file into TARGET instead, copies one
// page and says "copying"; once stdin closes it copies the rest and says "backed up" or
// the error. Killed in between, it leaves what a backup killed part way leaves.
#include <cstdio>
#include <iostream>
#include <string>

#include <QString>

#include "data/Backup.h"
#include "data/Database.h"
#include "data/DbError.h"

namespace {

void waitForStdinToClose() {
    std::string line;
    while (std::getline(std::cin, line)) {
    }
}

void say(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const bool backingUp = argc == 4 && std::string(argv[2]) == "backup";
    if (argc != 3 && !backingUp) {
        std::fprintf(stderr, "usage: db_holder FILE shared|exclusive|backup TARGET\n");
        return 2;
    }
    const auto access = std::string(argv[2]) == "exclusive" ? Database::Access::Exclusive
                                                            : Database::Access::Shared;
    try {
        const auto db = Database::open(QString::fromLocal8Bit(argv[1]), access);
        if (!backingUp) {
            say("open");
            waitForStdinToClose();
            return 0;
        }
        Backup backup(*db, QString::fromLocal8Bit(argv[3]));
        backup.step(1);
        say("copying");
        waitForStdinToClose();
        while (backup.step(-1) != Backup::Step::Done) {
        }
        backup.finish();
        say("backed up");
        return 0;
    } catch (const DbError& e) {
        say(e.what());
        return 3;
    }
}
