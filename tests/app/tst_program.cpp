// The olv program itself, started as the desktop starts it, in a shop's folder.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include "tests/support/WorkFolder.h"

namespace {

// The program started in the current folder with core dumps allowed as far as the
// machine allows them; its process id.
pid_t startWithCoreDumps() {
    const QByteArray program = QByteArrayLiteral(OLV_PROGRAM);
    QProcessEnvironment settings = QProcessEnvironment::systemEnvironment();
    settings.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    std::vector<QByteArray> environment;
    for (const QString& setting : settings.toStringList()) {
        environment.push_back(setting.toLocal8Bit());
    }
    std::vector<char*> envp;
    for (QByteArray& setting : environment) {
        envp.push_back(setting.data());
    }
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.constData()), nullptr};
    const pid_t child = fork();
    if (child == 0) {
        rlimit core{};
        getrlimit(RLIMIT_CORE, &core);
        core.rlim_cur = core.rlim_max;
        setrlimit(RLIMIT_CORE, &core);
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    return child;
}

// Whether the program came to hold its file (SQLite's log beside it) before it ended.
bool holdsItsFile(pid_t program) {
    for (int tries = 0; tries < 200; ++tries) {
        if (QFile::exists(QStringLiteral("olv.mdb-shm"))) {
            return true;
        }
        int status = 0;
        if (waitpid(program, &status, WNOHANG) == program) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// A crash must not write the program's memory (a card number typed at checkout among it)
// into a core file in the shop's folder.
TEST(Program, ACrashLeavesNoCoreFile) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer turns core dumps off in every program it builds";
#endif
    rlimit core{};
    getrlimit(RLIMIT_CORE, &core);
    if (core.rlim_max == 0) {
        GTEST_SKIP() << "core dumps cannot be turned on for a program on this machine";
    }
    WorkFolder folder(WorkFolder::Demo);
    const pid_t program = startWithCoreDumps();
    ASSERT_GT(program, 0);
    const bool started = holdsItsFile(program);
    kill(program, SIGSEGV);
    int status = 0;
    ASSERT_EQ(waitpid(program, &status, 0), program);
    ASSERT_TRUE(started) << "the program did not start";

    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    EXPECT_FALSE(WCOREDUMP(status));
    const QStringList cores = QDir(folder.path()).entryList({QStringLiteral("core*")}, QDir::Files);
    EXPECT_TRUE(cores.isEmpty()) << cores.join(QStringLiteral(", ")).toStdString();
}

}  // namespace
