/*
 * Runs the built program as a process of its own and judges it by its exit and by the log that the
 * substitute hook library writes. Environment variables tell the library where to log, when to ask
 * for a walk and to close the window afterwards. Once the process has ended, the test reads the
 * log and checks which library was loaded, which forms were registered and how soon after the
 * close the program ended.
 */
#include <chrono>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "tests/support/Printing.h"
#include "tests/support/WorkFolder.h"
#include "tests/testhook/HookFixture.h"

namespace {

// The result is compared with the number on the log's Close line, so both must count milliseconds
// on the same clock.
qint64 nowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The program as the clerk starts it, built to look for the hook library in
// the test system folder, with the substitute there asking for a walk once the
// customer form is up and then closing the main window. A library of the same
// name on the loader's search path must not be the one that runs.
TEST(HookedProgram, RegistersItsFormsAndEndsByItselfWhenTheMainWindowCloses) {
    WorkFolder folder;
    QTemporaryDir decoy;
    ASSERT_TRUE(QFile::copy(QStringLiteral(SUBSTITUTE_LIBRARY), decoy.filePath("libobjtrace.so")));
    const QString logPath = folder.filePath("calls.log");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("LC_ALL", "C.UTF-8");
    environment.insert("LD_LIBRARY_PATH", decoy.path());
    environment.insert("OBJTRACE_SUBSTITUTE_LOG", logPath);
    environment.insert("OBJTRACE_SUBSTITUTE_REQUEST_WHEN", "CustomerInformation");
    environment.insert("OBJTRACE_SUBSTITUTE_CLOSE_AFTER_WALK", "1");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder.path());
    qint64 finishedAt = 0;
    // Taken in the signal handler, so that reading the log later does not count as time the
    // program needed to end.
    QObject::connect(&program, &QProcess::finished,
                     [&finishedAt] { finishedAt = nowMilliseconds(); });
    program.start(QStringLiteral(HOOKED_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted());
    const bool finished = program.waitForFinished(60000);
    // A program that hangs is stopped first, so the log is complete when read and no process
    // outlives the test.
    if (!finished) {
        program.kill();
        program.waitForFinished();
    }
    const QStringList lines = recordedCalls(logPath);
    ASSERT_TRUE(finished) << "the program did not end by itself\n"
                          << lines.join(QChar(10)).toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

    // The whole list is compared: a second load, or one from the decoy folder, would fail.
    const QString checked = QFileInfo(QStringLiteral(SUBSTITUTE_LIBRARY)).absoluteFilePath();
    EXPECT_EQ(lines.filter(QRegularExpression("^Library ")), QStringList{"Library " + checked});
    EXPECT_EQ(lines.filter(QRegularExpression("^PassWnd \\d+ vexaspy$")).size(), 1)
        << lines.join(QChar(10)).toStdString();
    EXPECT_EQ(lines.filter("AddVexaObj OLV OLV OLV 18").size(), 1);
    EXPECT_EQ(lines
                  .filter(QRegularExpression("^AddVexaObj CustomerInformation \\S+ "
                                             "CustomerInformation \\d+$"))
                  .size(),
              1)
        << lines.join(QChar(10)).toStdString();
    // The blanks on both sides matter: the PassWnd line ends with this name and is not to be
    // counted.
    EXPECT_EQ(lines.filter(" vexaspy ").size(), 0);
    EXPECT_EQ(lines.filter(QRegularExpression("^RefreshFinish$")).size(), 1);

    const QStringList closed = lines.filter(QRegularExpression("^Close \\d+$"));
    ASSERT_EQ(closed.size(), 1) << lines.join(QChar(10)).toStdString();
    // The second word of the line is the time of the close: an end at 5300 after "Close 5000"
    // gives 300.
    const qint64 afterClose = finishedAt - closed[0].section(' ', 1, 1).toLongLong();
    RecordProperty("milliseconds_from_close_to_end", static_cast<int>(afterClose));
    // A negative span would mean that the two times do not come from one clock.
    EXPECT_GE(afterClose, 0);
    EXPECT_LT(afterClose, 1000) << "ended " << afterClose << " ms after the close";
}

}  // namespace
