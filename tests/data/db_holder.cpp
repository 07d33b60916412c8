// A second program for the locking tests: opens a database with the engine,
// says "open" or the error on stdout, and keeps it open until stdin closes.
#include <cstdio>
#include <iostream>
#include <string>

#include <QString>

#include "data/Database.h"
#include "data/DbError.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: db_holder FILE shared|exclusive\n");
        return 2;
    }
    const auto access = std::string(argv[2]) == "exclusive" ? Database::Access::Exclusive
                                                            : Database::Access::Shared;
    try {
        const auto db = Database::open(QString::fromLocal8Bit(argv[1]), access);
        std::printf("open\n");
        std::fflush(stdout);
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        return 0;
    } catch (const DbError& e) {
        std::printf("%s\n", e.what());
        return 3;
    }
}
