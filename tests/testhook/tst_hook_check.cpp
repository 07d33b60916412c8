/*
 * Checks how the program decides whether the hook library is present in the system folder. Each
 * table case builds a folder below a fresh temporary directory; the parameterised test passes it
 * to kernel32::setSystemDirectory and expects one answer from the narrow check, the wide check and
 * the check that chooses between them. Two more tests cover the kernel32 functions themselves: the
 * size rules of both GetSystemDirectory calls and the record size GetVersionExA demands. The
 * configured directory outlives a test, so the tests that set it end by setting it back to an
 * empty string.
 */
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "testhook/Kernel32.h"
#include "testhook/vexaspy_support.h"
#include "tests/support/Printing.h"
#include "tests/support/RecordingServices.h"

namespace {

const QString kLibrary = QStringLiteral("libobjtrace.so");

// A folder of exactly length characters below base.
QString folderOfLength(const QString& base, int length) {
    // One place goes to the slash: with a base of 20 characters and a length of 254 the name gets
    // 233 letters. The base must leave room for at least one.
    return base + '/' + QString(length - base.size() - 1, 'd');
}

// ASSERT macros return only from this helper, so a case goes on building its folder after a
// failure.
void putLibraryIn(const QString& folder) {
    ASSERT_TRUE(QDir().mkpath(folder)) << folder.toStdString();
    ASSERT_TRUE(QFile::copy(QStringLiteral(SUBSTITUTE_LIBRARY), folder + '/' + kLibrary));
}

struct CheckCase {
    const char* name;
    // Makes the system folder below base and returns its path.
    std::function<QString(const QString& base)> systemFolder;
    bool present;
};

const CheckCase kChecks[] = {
    {"library_there",
     [](const QString& base) {
         putLibraryIn(base + "/system");
         return base + "/system";
     },
     true},
    {"folder_without_library",
     [](const QString& base) {
         QDir().mkpath(base + "/system");
         return base + "/system";
     },
     false},
    {"folder_named_like_the_library",
     [](const QString& base) {
         // A directory bears the library's name here, so a check that only asks whether the path
         // exists would answer yes.
         QDir().mkpath(base + "/system/" + kLibrary);
         return base + "/system";
     },
     false},
    {"no_system_folder_configured", [](const QString&) { return QString(); }, false},
    {"non_ascii_folder",
     [](const QString& base) {
         // Bytes and UTF-16 units differ in this path: the last character takes two units but four
         // bytes in UTF-8.
         const QString folder = base + QStringLiteral("/Prüfung \U0001F50D");
         putLibraryIn(folder);
         return folder;
     },
     true},
    {"folder_of_254_characters",
     [](const QString& base) {
         // The longest path the check accepts: with its closing zero it takes 255 places.
         const QString folder = folderOfLength(base, 254);
         putLibraryIn(folder);
         return folder;
     },
     true},
    // Too long for the buffer: a check that cut the path would find the
    // library in the folder named by its first 254 characters.
    {"folder_of_255_characters",
     [](const QString& base) {
         const QString folder = folderOfLength(base, 255);
         putLibraryIn(folder.left(254));
         QDir().mkpath(folder);
         return folder;
     },
     false},
};

void PrintTo(const CheckCase& check, std::ostream* out) {
    *out << check.name;
}

class HookLibraryCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(HookLibraryCheck, FindsTheLibraryInTheSystemFolderByBothCalls) {
    RecordingServices::install();
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString folder = GetParam().systemFolder(base.path());
    kernel32::setSystemDirectory(folder);

    EXPECT_EQ(HookLibraryPresentAnsi(), GetParam().present) << folder.toStdString();
    EXPECT_EQ(HookLibraryPresentWide(), GetParam().present) << folder.toStdString();
    // This platform reports the NT family, which takes the wide call.
    EXPECT_EQ(HookLibraryPresent(), GetParam().present) << folder.toStdString();
    // The checks above are EXPECTs, so this reset is reached even when one fails.
    kernel32::setSystemDirectory(QString());
}

INSTANTIATE_TEST_SUITE_P(Folders, HookLibraryCheck, ::testing::ValuesIn(kChecks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SystemDirectory, FitsWithItsZeroOrAsksForTheSizeItNeeds) {
    const QString folder = QStringLiteral("/opt/tools/\u00e9t\u00e9");
    kernel32::setSystemDirectory(folder);
    const QByteArray bytes = folder.toLocal8Bit();

    char ansi[32];
    // Without a zero written by the call itself, the text read back below would run on into the
    // x's.
    std::fill(std::begin(ansi), std::end(ansi), 'x');
    EXPECT_EQ(kernel32::GetSystemDirectoryA(ansi, sizeof ansi), bytes.size());
    EXPECT_EQ(QByteArray(ansi), bytes);
    // The path has 14 characters, which are 16 bytes in UTF-8: four places are too few, so the
    // call asks for 17 and writes nothing.
    char tooSmall[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(kernel32::GetSystemDirectoryA(tooSmall, sizeof tooSmall), bytes.size() + 1);
    EXPECT_EQ(tooSmall[0], 'x');

    char16_t wide[32];
    EXPECT_EQ(kernel32::GetSystemDirectoryW(wide, 32), folder.size());
    EXPECT_EQ(QString::fromUtf16(wide), folder);
    // Room for 14 units leaves none for the zero, hence the answer 15.
    EXPECT_EQ(kernel32::GetSystemDirectoryW(wide, folder.size()), folder.size() + 1);

    kernel32::setSystemDirectory(QString());
    EXPECT_EQ(kernel32::GetSystemDirectoryA(ansi, sizeof ansi), 0u);
}

TEST(VersionInfo, ReportsTheNtFamilyForARecordOfTheRightSize) {
    kernel32::OsVersionInfo info;
    info.dwOSVersionInfoSize = sizeof info;
    EXPECT_NE(kernel32::GetVersionExA(info), 0);
    EXPECT_EQ(info.dwPlatformId, kernel32::VER_PLATFORM_WIN32_NT);

    kernel32::OsVersionInfo wrongSize;
    // A size that does not match makes the call fail and leave the record as it was.
    wrongSize.dwOSVersionInfoSize = 100;
    EXPECT_EQ(kernel32::GetVersionExA(wrongSize), 0);
    EXPECT_EQ(wrongSize.dwPlatformId, 0u);
}

}  // namespace
