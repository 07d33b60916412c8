/*
 * Tests the main window from start-up to exit: the forms and data controls it brings up, its
 * refusal of a database file it cannot use, the settings look-ups, the icons and titles, and the
 * menu. Most tests start a whole program in a work folder of its own. The refusal tests build the
 * main window by hand instead, because they must spoil the file and set the current folder before
 * Load runs. A recorder stands in for message boxes, settings and the end of the program, so a
 * test can go on after the program has "ended" and read what was shown.
 */
#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMdiArea>
#include <QPixmap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "app/About.h"
#include "app/OLV.h"
#include "checkout/CreditCheck.h"
#include "customers/CustomerInformation.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "tests/app/StartedProgram.h"
#include "tests/support/ActingAsClerk.h"
#include "tests/support/FileDamage.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/WorkFolder.h"
#include "tools/SampleFolder.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/PictureBox.h"
#include "ui/Screen.h"
#include "ui/TextBox.h"

namespace {

// The pointers belong to the form, so the list is good only as long as the form is loaded.
std::vector<TextBox*> customerFields(const CustomerInformation& form) {
    return {form.tf_customer_number, form.tf_first_name, form.tf_last_name,
            form.tf_address1,        form.tf_address2,   form.tf_city,
            form.tf_state,           form.tf_zip_code,   form.tf_phone_number};
}

TEST(StartUp, LeavesTheCentredMainWindowWithAnEmptyCustomerFormAndNoSplash) {
    StartedProgram program;
    OLV& main = program.main();
    EXPECT_EQ(main.Caption(), "Thornvale - order entry");
    // The tolerance of 1 takes up rounding: when the exact middle is 112.5, both 112 and 113 pass.
    EXPECT_NEAR(main.Left(), (Screen::Width() - main.Width()) / 2.0, 1);
    EXPECT_NEAR(main.Top(), (Screen::Height() - main.Height()) / 2.0, 1);

    EXPECT_EQ(forms.loaded<About>(), nullptr);
    CustomerInformation* form = forms.loaded<CustomerInformation>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(form->Left(), 0);
    EXPECT_EQ(form->Top(), 0);
    EXPECT_EQ(form->subWindow()->pos(), QPoint(0, 0));
    // An expectation, not an assertion, so one run names each box that is not empty.
    for (const TextBox* field : customerFields(*form)) {
        EXPECT_EQ(field->Text(), "") << field->objectName().toStdString();
    }
    EXPECT_EQ(form->OLV_Picture->Picture(), "olv.bmp");

    EXPECT_TRUE(program.menu("mnu_search").isEnabled());
    EXPECT_TRUE(program.menu("mnu_order_status").isEnabled());
    EXPECT_FALSE(program.menu("mnu_add").isEnabled());
    EXPECT_FALSE(program.menu("mnu_update").isEnabled());
    EXPECT_FALSE(program.menu("mnu_order_item").isEnabled());
    EXPECT_TRUE(program.recorder.messages.empty());
}

TEST(StartUp, PointsTheDataControlsAtOlvMdbAndRefreshesThreeOfThem) {
    StartedProgram program;
    OLV& main = program.main();
    for (const char* name : {"cidata", "indata", "ordata", "tempdata"}) {
        EXPECT_EQ(main.data(name).DatabaseName, "olv.mdb") << name;
    }
    // Asserted before the recordset is followed, since a control that was not refreshed has none.
    // That is the state expected of tempdata, which has its RecordSource set but no recordset yet.
    ASSERT_NE(main.cidata.recordset(), nullptr);
    EXPECT_EQ(main.cidata.recordset()->source(), "cidb");
    ASSERT_NE(main.indata.recordset(), nullptr);
    EXPECT_GT(main.indata.recordset()->RecordCount(), 0);
    ASSERT_NE(main.ordata.recordset(), nullptr);
    EXPECT_EQ(main.ordata.recordset()->source(), "ordb");
    EXPECT_EQ(main.tempdata.recordset(), nullptr);
    EXPECT_TRUE(main.cidata.Exclusive);
    EXPECT_EQ(main.tempdata.RecordSource, "ordb");
}

// A second program holding the file, as a running copy of olv would.
class HoldingProgram {
public:
    explicit HoldingProgram(const QString& path) {
        process_.start(QStringLiteral(DB_HOLDER), {path, QStringLiteral("exclusive")});
        process_.waitForStarted();
        // Output may arrive in pieces, so the loop waits until a whole line is there. It also
        // stops when the holder exits or stays silent for ten seconds; the answer is then whatever
        // was read, possibly nothing, and the caller's check on it fails.
        while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
        }
        answer_ = QString::fromUtf8(process_.readLine()).trimmed();
    }
    ~HoldingProgram() {
        // Closing its input is the signal for the holder to end, and the wait keeps the file from
        // being still held when the next test starts.
        process_.closeWriteChannel();
        process_.waitForFinished();
    }
    QString answer() const { return answer_; }

private:
    QProcess process_;
    QString answer_;
};

// A file that is missing or cannot be opened gives the same empty result as an empty file, so a
// caller who must tell them apart checks for existence as well.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct FailureCase {
    const char* name;
    // Spoils the file before start-up. Null stands for the case where the file is left whole and a
    // second program holds it instead.
    void (*spoil)(const WorkFolder& folder);
    const char* reason;
    const char* advice = "";  // what the message then says to do
};

const FailureCase kFailures[] = {
    {"missing", [](const WorkFolder& f) { QFile::remove(f.filePath("olv.mdb")); }, "does not exist",
     "olv-makedb makes one there; olv-shop --choose starts the program in the shop's folder"},
    {"not a database",
     [](const WorkFolder& f) {
         // 4096 bytes of x replace the whole content, so the header that marks an SQLite file is
         // gone.
         QFile file(f.filePath("olv.mdb"));
         file.open(QIODevice::WriteOnly | QIODevice::Truncate);
         file.write(QByteArray(4096, 'x'));
     },
     "not a database"},
    {"read-only",
     [](const WorkFolder& f) {
         // Only the permissions change; the content remains a good database, so the refusal can
         // come from nothing else.
         QFile::setPermissions(f.filePath("olv.mdb"), QFile::ReadOwner | QFile::ReadGroup);
     },
     "read-only", "and olv.mdb in it must be writable by the user"},
    {"held by another copy", nullptr, "in use"},
    {"damaged pages", [](const WorkFolder& f) { damageTablePages(f.filePath("olv.mdb")); },
     "damaged"},
};

class StartUpFailure : public ::testing::TestWithParam<FailureCase> {};

// Each case runs the same steps: spoil or hold the file, note its state, load the main window,
// then check the message, the exit status and that the file is as it was.
TEST_P(StartUpFailure, ShowsOneMessageNamingTheFileAndEndsWithAFailureStatus) {
    const FailureCase& failure = GetParam();
    WorkFolder folder;
    std::unique_ptr<HoldingProgram> holder;
    if (failure.spoil) {
        failure.spoil(folder);
    } else {
        holder = std::make_unique<HoldingProgram>(folder.filePath("olv.mdb"));
        // The holder must report the file open before start-up is tried; otherwise the main window
        // might get to the file first and find nothing wrong.
        ASSERT_EQ(holder->answer(), "open");
    }
    // Noted after the spoiling, so the comparison at the end is with the spoilt file and not with
    // the good one.
    const bool existed = QFile::exists(folder.filePath("olv.mdb"));
    const QByteArray bytes = fileBytes(folder.filePath("olv.mdb"));
    RecordingServices& recorder = RecordingServices::install();
    // The settings store names a good file elsewhere; start-up does not look there.
    WorkFolder elsewhere;
    recorder.setSetting("Varnholt", "Options", "Database", elsewhere.filePath("olv.mdb"));
    // The program opens olv.mdb by its bare name, so the current folder decides which file it
    // meets.
    QDir::setCurrent(folder.path());
    {
        // The block destroys the main window before the file is compared, so anything written
        // while closing would show too.
        OLV main;
        main.Load();

        // Exactly one message, and an assertion because the next line takes the first element.
        ASSERT_EQ(recorder.messages.size(), 1u);
        const RecordingServices::Message& message = recorder.messages[0];
        EXPECT_TRUE(message.text.contains("olv.mdb")) << message.text.toStdString();
        EXPECT_TRUE(message.text.contains(failure.reason)) << message.text.toStdString();
        EXPECT_TRUE(message.text.contains(failure.advice)) << message.text.toStdString();
        EXPECT_EQ(message.style, MB_ICONERROR);
        EXPECT_TRUE(recorder.ended);
        EXPECT_NE(recorder.exitStatus, 0);
        EXPECT_EQ(forms.loaded<CustomerInformation>(), nullptr);
        // The forms go while the main window still exists.
        destroyAllForms();
    }
    // For the missing file this expects it to be still missing: a refused start must not leave a
    // new, empty database behind.
    EXPECT_EQ(QFile::exists(folder.filePath("olv.mdb")), existed);
    EXPECT_EQ(fileBytes(folder.filePath("olv.mdb")), bytes) << "the refused file was changed";
}

INSTANTIATE_TEST_SUITE_P(Files, StartUpFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a case
                             // name, so "read-only" becomes "readonly" and "not a database"
                             // becomes "notadatabase".
                             std::string name = info.param.name;
                             std::erase_if(name, [](char c) { return !std::isalnum(c); });
                             return name;
                         });

// The first day: an administrator made the shop's folder as the manual says, and the clerk
// starts the program in it. The message names the folder and the user who must write it.
TEST(StartUp, AFolderTheAdministratorMadeSaysWhichFolderTheClerkMustBeAbleToWrite) {
    QTemporaryDir top;
    const QString shop = top.filePath("shop");
    makeSampleFolder(shop);  // by the administrator, who runs the tests
    ActingAsClerk::openToOthers(shop);
    // When the clerk cannot be played by a different user, the file and folder lose their write
    // permission instead, so the same user meets what a clerk would.
    if (!ActingAsClerk::isAnotherUser()) {
        // What the administrator's folder is to a clerk.
        QFile::setPermissions(shop + "/olv.mdb", QFile::ReadOwner | QFile::ReadOther);
        QFile::setPermissions(
            shop, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    }
    const QByteArray bytes = fileBytes(shop + "/olv.mdb");
    RecordingServices& recorder = RecordingServices::install();
    const QString before = QDir::currentPath();
    QDir::setCurrent(shop);
    {
        // The change of user lasts for this block, so the clean-up after it runs as the
        // administrator again. It is declared before the main window and therefore ends after it.
        const ActingAsClerk clerk;
        OLV main;
        main.Load();

        ASSERT_EQ(recorder.messages.size(), 1u);
        const QString text = recorder.messages[0].text;
        EXPECT_TRUE(text.contains("read-only")) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("The folder %1 and olv.mdb in it must be writable "
                                                 "by the user %2, who runs the program")
                                      .arg(shop, ActingAsClerk::name())))
            << text.toStdString();
        EXPECT_TRUE(text.contains("olv-makedb --group")) << text.toStdString();
        EXPECT_TRUE(recorder.ended);
        destroyAllForms();
    }
    // The way back comes before the temporary folder is deleted, so later tests do not start in a
    // folder that is gone.
    QDir::setCurrent(before);
    // Removing a file needs write permission on its folder, so without this the temporary folder
    // could not be emptied at the end.
    QFile::setPermissions(shop, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(fileBytes(shop + "/olv.mdb"), bytes);
}

// The shop reads its file with another tool while the clerk works; a second copy of the
// program is still kept out.
TEST(RunningProgram, LetsOtherProgramsReadTheFileButRefusesASecondCopy) {
    StartedProgram program(WorkFolder::Demo);
    Recordset& customers = *program.main().cidata.recordset();
    customers.MoveLast();
    const std::int64_t count = customers.RecordCount();
    ASSERT_GT(count, 0);

    QProcess reader;
    reader.setWorkingDirectory(program.folder.path());
    // The sqlite3 command line tool reads through a connection in another process while the
    // program holds its own open. Its count must match the one the program sees.
    reader.start(QStringLiteral("sqlite3"), {"olv.mdb", "SELECT count(*) FROM cidb"});
    ASSERT_TRUE(reader.waitForFinished(10000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    EXPECT_EQ(reader.readAllStandardOutput().trimmed(), QByteArray::number(count));

    HoldingProgram second(program.folder.filePath("olv.mdb"));
    EXPECT_TRUE(second.answer().contains("in use")) << second.answer().toStdString();
}

// A file the program held before keeps the write-ahead log, so start-up brings up the
// customer form before its check is through. Found damaged, it is refused as at start-up
// once the verdict is in: one message, no form left, a failure status, the file as it was.
TEST(StartUp, AFileFoundDamagedAfterTheFormCameUpIsRefusedAsAtStartUp) {
    WorkFolder folder;
    const QString path = folder.filePath("olv.mdb");
    // The opening comes before the damage, so it meets a good file and leaves the log mode in it.
    // The bytes are taken after the damage, as the state the refusal must preserve.
    Database::open(path, Database::Access::Exclusive);
    damageTablePages(path);
    const QByteArray bytes = fileBytes(path);
    RecordingServices& recorder = RecordingServices::install();
    QDir::setCurrent(folder.path());
    {
        OLV main;
        main.Load();
        QElapsedTimer waited;
        waited.start();
        // Load returns before the verdict is in, and the verdict is acted on while events are
        // processed, so the test has to run them itself. After ten seconds it gives up and the
        // checks below fail.
        while (!recorder.ended && waited.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        }

        ASSERT_EQ(recorder.messages.size(), 1u);
        const RecordingServices::Message& message = recorder.messages[0];
        EXPECT_TRUE(message.text.contains(path)) << message.text.toStdString();
        EXPECT_TRUE(message.text.contains("damaged")) << message.text.toStdString();
        EXPECT_EQ(message.style, MB_ICONERROR);
        EXPECT_TRUE(recorder.ended);
        EXPECT_NE(recorder.exitStatus, 0);
        EXPECT_TRUE(forms.loadedForms().empty());
        destroyAllForms();
    }
    EXPECT_EQ(fileBytes(path), bytes) << "the refused file was changed";
}

// Each test gets a fresh program, so settings stored by one test and messages recorded in it do
// not reach the next.
class SettingsLookUp : public ::testing::Test {
protected:
    // Ends the program in a test: the recorder notes it and the look-up returns.
    void expectFailure(const QString& text) {
        // Guards the element access below: a failed assertion leaves this helper, though not the
        // test that called it.
        ASSERT_EQ(program.recorder.messages.size(), 1u);
        EXPECT_EQ(program.recorder.messages[0].text, text);
        EXPECT_EQ(program.recorder.messages[0].style, 15);
        EXPECT_EQ(program.recorder.messages[0].title, "ERROR");
        EXPECT_TRUE(program.recorder.ended);
    }
    void store(const char* key, const QString& value) {
        program.recorder.setSetting("Varnholt", "Options", key, value);
    }

    StartedProgram program;
};

TEST_F(SettingsLookUp, DatabaseNameComesBackWhenTheFileIsThere) {
    store("Database", program.folder.filePath("olv.mdb"));
    EXPECT_EQ(program.main().GetDatabaseName(), program.folder.filePath("olv.mdb"));
    EXPECT_TRUE(program.recorder.messages.empty());
    EXPECT_FALSE(program.recorder.ended);
}

TEST_F(SettingsLookUp, DatabaseNameNotSet) {
    // Nothing was stored, so the look-up finds no value, reports it and returns an empty name once
    // the recorded end lets it go on.
    EXPECT_EQ(program.main().GetDatabaseName(), "");
    expectFailure(
        "Database Not Set In System Registry\r\nPlease re-run Varnholt File Locations applet");
}

TEST_F(SettingsLookUp, DatabaseNotFound) {
    // The path lies in the work folder but the file is not created there, so the setting is
    // present and only the file is missing.
    const QString path = program.folder.filePath("gone.mdb");
    store("Database", path);
    EXPECT_EQ(program.main().GetDatabaseName(), "");
    expectFailure("Database Not Found\r\n" + path +
                  "\r\n\r\nPlease re-run Varnholt File Locations applet");
}

TEST_F(SettingsLookUp, InstallDirComesBackWhenItHoldsTheTentPicture) {
    // Created and closed without content: the look-up is satisfied by the picture's presence and
    // does not need a readable image.
    QFile tent(program.folder.filePath("tent.bmp"));
    ASSERT_TRUE(tent.open(QIODevice::WriteOnly));
    tent.close();
    store("InstallDir", program.folder.path());
    EXPECT_EQ(program.main().GetInstallDir(), program.folder.path());
    EXPECT_TRUE(program.recorder.messages.empty());
}

TEST_F(SettingsLookUp, InstallDirInvalidWithoutTheTentPicture) {
    // The folder itself exists, so the refusal rests on the picture alone.
    store("InstallDir", program.folder.path());
    EXPECT_EQ(program.main().GetInstallDir(), "");
    expectFailure("Installation Directory Invalid\r\n" + program.folder.path() +
                  "\r\n\r\nPlease re-run Varnholt File Locations applet");
}

TEST_F(SettingsLookUp, InstallDirNotSet) {
    EXPECT_EQ(program.main().GetInstallDir(), "");
    expectFailure(
        "Installation Directory Not Set In System Registry\r\nPlease re-run Varnholt File "
        "Locations applet");
}

bool showsTheProgramsIcon(const QIcon& shown) {
    for (const int size : {16, 32}) {
        // Both through a pixmap, as the title bar draws them.
        const QImage given =
            QPixmap(QStringLiteral(OLV_ICONS_DIR "/olv-%1.png").arg(size)).toImage();
        // A picture file that failed to load must fail the check; compared as it is, a null image
        // would equal the null image of a window without an icon. One size that differs is enough
        // to fail.
        if (given.isNull() || shown.pixmap(size).toImage() != given) {
            return false;
        }
    }
    return true;
}

// What the title bars and the desktop show beside a title: the program's own icon, never
// the toolkit's stand-in.
TEST(ProgramIcon, TheMainWindowAndEveryFormShowTheProgramsIcon) {
    StartedProgram program(WorkFolder::Demo);
    // The forms have to be open before the list below is built, since it follows their pointers:
    // the click brings up the search dialog and the menu choice the About form.
    QTest::mouseClick(program.customerForm().pb_search, Qt::LeftButton);
    program.menu("mnu_about").trigger();
    CreditCheck& check = forms.get<CreditCheck>();
    check.Show();
    const std::pair<const char*, QIcon> shown[] = {
        {"the main window", program.main().windowIcon()},
        {"Customer Information", program.customerForm().subWindow()->windowIcon()},
        {"Customer Search", forms.byName("CustomerSearch")->subWindow()->windowIcon()},
        {"About", forms.loaded<About>()->subWindow()->windowIcon()},
        {"Credit Check", check.windowIcon()},
    };
    for (const auto& [window, icon] : shown) {
        EXPECT_TRUE(showsTheProgramsIcon(icon)) << window;
    }
}

// Under Xvfb, as a desktop shows them: the X server holds each window's title as given,
// with nothing of the program's name added.
TEST(ProgramOnADesktop, WindowsCarryExactlyTheirGivenTitles) {
#ifndef TITLE_PROBE
    GTEST_SKIP() << "title_probe was not built (xcb missing)";
#else
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty()) {
        GTEST_SKIP() << "xvfb-run is missing (Debian: xvfb)";
    }
    WorkFolder folder(WorkFolder::Demo);
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Replaces whatever platform the tests run on, because only windows on a real X server have
    // titles there to read.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The desktop's own libraries (D-Bus) keep memory until the end; the probe only reads
    // titles, so a sanitized build does not count that as the program's leak.
    environment.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    probe.setProcessEnvironment(environment);
    probe.setWorkingDirectory(folder.path());
    // With -a, xvfb-run picks a free display number, so a server already running does not get in
    // the way.
    probe.start(xvfbRun, {QStringLiteral("-a"), QStringLiteral(TITLE_PROBE)});
    ASSERT_TRUE(probe.waitForFinished(60000));
    ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();

    QStringList titles = QString::fromUtf8(probe.readAllStandardOutput()).split('\n');
    // Splitting leaves an empty entry after the last newline. The sorting makes the result
    // independent of the order in which the probe lists the windows: "B", "A" and "" become "A |
    // B".
    titles.removeAll(QString());
    titles.sort();
    EXPECT_EQ(titles.join(" | ").toStdString(),
              "Credit Check | Search Failure | Thornvale - order entry");
#endif
}

TEST(MainMenu, ExitEndsAtOnce) {
    StartedProgram program;
    CustomerInformation& form = program.customerForm();
    program.menu("mnu_exit").trigger();
    EXPECT_TRUE(program.recorder.ended);
    EXPECT_EQ(program.recorder.exitStatus, 0);
    // At once: no Unload handler ran, the forms are still there.
    EXPECT_EQ(forms.loaded<CustomerInformation>(), &form);
}

// After Unload the first form is not touched again; the new one is looked up in the registry. The
// city typed before is what shows that the form is fresh, since an old form shown again would
// still hold it.
TEST(MainMenu, InformationShowsAFreshCustomerFormAfterItWasUnloaded) {
    StartedProgram program;
    CustomerInformation& first = program.customerForm();
    first.tf_city->setText("VALE");
    first.Unload();
    EXPECT_FALSE(program.menu("mnu_search").isEnabled());
    program.menu("mnu_information").trigger();
    CustomerInformation* again = forms.loaded<CustomerInformation>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Visible());
    EXPECT_EQ(again->tf_city->Text(), "");
    EXPECT_TRUE(program.menu("mnu_search").isEnabled());
}

// Closing takes the other road from Exit: the forms are unloaded one and all, and their handlers
// run, which the disabled search entry shows.
TEST(MainMenu, ClosingTheMainWindowUnloadsTheTaskForms) {
    StartedProgram program;
    program.menu("mnu_about").trigger();
    ASSERT_NE(forms.loaded<About>(), nullptr);
    EXPECT_TRUE(program.main().close());
    EXPECT_TRUE(forms.loadedForms().empty());
    // The customer form's Unload handler ran.
    EXPECT_FALSE(program.menu("mnu_search").isEnabled());
}

}  // namespace
