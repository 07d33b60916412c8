/*
 * Tests the hidden spy form inside the test process: how it starts, how it walks the loaded forms,
 * when its timer ends the program and what closing the main window does. The fixture supplies the
 * form registry, the log of the substitute library and a recorder that notes message boxes and the
 * end of the program instead of acting on them. A test usually starts the spy, loads the forms it
 * needs, triggers a walk or a tick, then compares the log or the recorder with what it expects.
 * What the library is to refuse must be set before the step that asks it.
 */
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/OLV.h"
#include "customers/CustomerInformation.h"
#include "testhook/Kernel32.h"
#include "testhook/vexaspy.h"
#include "testhook/vexaspy_support.h"
#include "tests/app/StartedProgram.h"
#include "tests/support/Printing.h"
#include "tests/support/RecordingServices.h"
#include "tests/testhook/HookFixture.h"
#include "ui/FormRegistry.h"
#include "ui/Timer.h"

namespace {

const QString kNotInitialised =
    QStringLiteral("Critical Error: Verimond/Orrin Vexa support was loaded but not initialized.");

// Runs a walk and returns what the library was told, the window's call left out.
QStringList walkRecorded(SubstituteLog& log) {
    // The walk runs to its end before the log is read, so no event loop is needed here.
    RegisterAllForms();
    QStringList lines = log.lines();
    lines.removeIf([](const QString& line) {
        return line.startsWith("Library ") || line.startsWith("PassWnd ");
    });
    return lines;
}

// ---- Start-up ----

using SpyStart = HookTest;

TEST_F(SpyStart, WithoutTheLibraryNoSpyFormIsLoadedAndTheLibraryIsNeverCalled) {
    QTemporaryDir empty;
    // The folder exists but holds no library, so this takes the path where the check says no, not
    // the one where loading fails.
    kernel32::setSystemDirectory(empty.path());
    StartTestHook();
    EXPECT_EQ(forms.loaded<vexaspy>(), nullptr);
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(SpyStart, AcceptedWindowStartsTheTimerOfTheHiddenSpyForm) {
    StartTestHook();
    vexaspy* spy = forms.loaded<vexaspy>();
    ASSERT_NE(spy, nullptr);
    EXPECT_FALSE(spy->Visible());
    EXPECT_EQ(spy->Caption(), "vexaspy");
    // The interval is set only once the library has accepted the window; the refusal test below
    // finds it still at 0.
    EXPECT_EQ(spy->Timer1->Interval(), 125);
    EXPECT_TRUE(spy->Timer1->isRunning());
    EXPECT_FALSE(spy->seen_alone);
    EXPECT_TRUE(recorder.messages.empty());

    // Loaded from the folder that was checked, and handed the spy's own window.
    EXPECT_EQ(log.calls("Library"), QStringList{"Library " + systemFolder() + "/libobjtrace.so"});
    EXPECT_EQ(log.calls("PassWnd"),
              QStringList{QStringLiteral("PassWnd %1 vexaspy").arg(spy->windowHandle())});
}

TEST_F(SpyStart, RefusedWindowShowsTheCriticalErrorAndLeavesTheTimerOff) {
    // Must come before the start, because the window is handed over while the hook starts.
    log.refuseWindow();
    StartTestHook();
    vexaspy* spy = forms.loaded<vexaspy>();
    ASSERT_NE(spy, nullptr);
    EXPECT_EQ(spy->Timer1->Interval(), 0);
    EXPECT_FALSE(spy->Timer1->isRunning());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, kNotInitialised);
    EXPECT_EQ(recorder.messages[0].style, 0x10);
    EXPECT_EQ(recorder.messages[0].title, "");
}

TEST_F(SpyStart, AFileThatIsNoLibraryIsReportedAndTheProgramGoesOn) {
    QTemporaryDir folder;
    QFile fake(folder.filePath("libobjtrace.so"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    // The presence check goes by the file, so it passes; the loader then finds no library in these
    // 512 bytes, and that failure must end in a message, not in a crash.
    fake.write(QByteArray(512, 'x'));
    fake.close();
    kernel32::setSystemDirectory(folder.path());

    StartTestHook();
    vexaspy* spy = forms.loaded<vexaspy>();
    ASSERT_NE(spy, nullptr);
    EXPECT_FALSE(spy->Timer1->isRunning());
    ASSERT_EQ(recorder.messages.size(), 1u);
    // The message has to name the full path, so that the user can tell which file is meant.
    EXPECT_TRUE(recorder.messages[0].text.contains(fake.fileName()))
        << recorder.messages[0].text.toStdString();
    EXPECT_TRUE(recorder.messages[0].text.contains("cannot be used"));
    EXPECT_EQ(recorder.messages[0].style, 0x10);
}

TEST_F(SpyStart, UnloadingTheSpyFormEndsTheProgram) {
    // The recorder notes the end of the program, which is why the test process itself runs on.
    startedSpy().Unload();
    EXPECT_TRUE(recorder.ended);
    EXPECT_EQ(recorder.exitStatus, 0);
}

// ---- The walk ----

using Walk = HookTest;

TEST_F(Walk, RegistersEachFormWithItsCountThenEachControlAndItsContainedControls) {
    startedSpy();
    forms.get<HookTestForm>();
    // The count 7 covers st_title, frm_box, tf_inside, pb_inside, composite, tmr_tick and
    // SearchData. Controls in a frame belong to the form and are counted; the three inner_ objects
    // belong to the composite and are not. Those follow their container at once, depth first, and
    // name it before the final 0: inner_button names inner_panel, inner_text names composite.
    const QStringList expected = {
        "AddVexaObj HookTestForm HookTestForm HookTestForm 7",
        "AddVexaObj st_title Label HookTestForm 0",
        "AddVexaObj frm_box Frame HookTestForm 0",
        "AddVexaObj tf_inside TextBox HookTestForm 0",
        "AddVexaObj pb_inside Button HookTestForm 0",
        "AddVexaObj composite Composite HookTestForm 0",
        "AddVexaConstituent inner_panel InnerPanel HookTestForm composite 0",
        "AddVexaConstituent inner_button Button HookTestForm inner_panel 0",
        "AddVexaConstituent inner_text TextBox HookTestForm composite 0",
        "AddVexaObj tmr_tick Timer HookTestForm 0",
        "AddVexaObj SearchData DataControlObject HookTestForm 0",
        "RefreshFinish",
    };
    EXPECT_EQ(walkRecorded(log), expected);
}

TEST_F(Walk, WithOnlyTheSpyFormLoadedTheLibraryHearsOnlyTheFinish) {
    startedSpy();
    // The spy form is loaded too, yet the walk leaves it out and still reports the finish.
    EXPECT_EQ(walkRecorded(log), QStringList{"RefreshFinish"});
}

struct RefusalCase {
    const char* name;
    const char* refused;
    std::vector<const char*> expected;  // the objects registered, in order
};

// Refusing an object drops what hangs below it in the walk and nothing else. Refusing the frame
// drops nothing, since its controls are registered as the form's; refusing composite drops all
// three inner_ objects; refusing inner_panel drops inner_button but keeps its sibling inner_text.
const RefusalCase kRefusals[] = {
    {"form", "HookTestForm", {"HookTestForm"}},
    {"frame_keeps_the_controls_in_it",
     "frm_box",
     {"HookTestForm", "st_title", "frm_box", "tf_inside", "pb_inside", "composite", "inner_panel",
      "inner_button", "inner_text", "tmr_tick", "SearchData"}},
    {"control_skips_what_it_contains",
     "composite",
     {"HookTestForm", "st_title", "frm_box", "tf_inside", "pb_inside", "composite", "tmr_tick",
      "SearchData"}},
    {"contained_control_skips_only_its_own",
     "inner_panel",
     {"HookTestForm", "st_title", "frm_box", "tf_inside", "pb_inside", "composite", "inner_panel",
      "inner_text", "tmr_tick", "SearchData"}},
};

void PrintTo(const RefusalCase& refusal, std::ostream* out) {
    *out << refusal.name;
}

// HookTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class WalkRefusal : public HookTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(WalkRefusal, SkipsWhatTheRefusedObjectHolds) {
    startedSpy();
    forms.get<HookTestForm>();
    log.refuse(QString::fromLatin1(GetParam().refused));
    QStringList registered;
    for (const QString& line : walkRecorded(log)) {
        if (line != "RefreshFinish") {
            // The second word is the object's name in both kinds of line, AddVexaObj and
            // AddVexaConstituent, so one list shows the order across both.
            registered << line.section(' ', 1, 1);
        }
    }
    QStringList expected;
    for (const char* name : GetParam().expected) {
        expected << QString::fromLatin1(name);
    }
    EXPECT_EQ(registered, expected);
    // A refusal, even of the form itself, must not keep the walk from reporting its finish.
    EXPECT_EQ(log.calls("RefreshFinish").size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Objects, WalkRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Walk, InTheStartedProgramRegistersTheMainWindowAndTheCustomerFormButNotTheSpy) {
    // Starting the program starts the hook as well, as the next line confirms, so startedSpy is
    // not called here.
    StartedProgram program;
    ASSERT_NE(forms.loaded<vexaspy>(), nullptr);
    const QStringList lines = walkRecorded(log);

    const QStringList mainWindow = {
        "cidata",           "indata",     "ordata",       "tempdata",        "mnu_file",
        "mnu_backup",       "mnu_exit",   "mnu_customer", "mnu_information", "mnu_search",
        "mnu_add",          "mnu_update", "mnu_order",    "mnu_order_item",  "mnu_ship_order",
        "mnu_order_status", "mnu_help",   "mnu_about"};
    ASSERT_GE(lines.size(), 20) << lines.join(QChar(10)).toStdString();
    EXPECT_EQ(lines[0], "AddVexaObj OLV OLV OLV 18");
    QStringList registered;
    for (const QString& line : lines.mid(1, 18)) {
        EXPECT_TRUE(line.startsWith("AddVexaObj ") && line.endsWith(" OLV 0"))
            << line.toStdString();
        registered << line.section(' ', 1, 1);
    }
    EXPECT_EQ(registered, mainWindow);

    // The customer form's count is the number of its controls that follow.
    const qsizetype formLine =
        lines.indexOf(QRegularExpression("AddVexaObj CustomerInformation .*"));
    // One line for the main window and 18 for its controls put the next form at index 19. An index
    // of -1, for a form not found, fails here before it is used.
    ASSERT_EQ(formLine, 19) << lines.join(QChar(10)).toStdString();
    const int count = lines[formLine].section(' ', 4, 4).toInt();
    // Matches lines whose owner is the form and whose count is 0. Comparing them with the block
    // right after the form's line shows that they stand together, with no other line between them.
    const QStringList controls = lines.filter(QRegularExpression(" CustomerInformation 0$"));
    EXPECT_EQ(controls.size(), count);
    EXPECT_EQ(lines.mid(formLine + 1, count), controls);
    for (const char* name :
         {"frm_customer_information", "tf_first_name", "pb_exit", "SearchData"}) {
        EXPECT_EQ(
            controls.filter(QRegularExpression(QStringLiteral("^AddVexaObj %1 ").arg(name))).size(),
            1)
            << name;
    }
    EXPECT_EQ(lines.filter("vexaspy").size(), 0);
    EXPECT_EQ(lines.last(), "RefreshFinish");
    EXPECT_EQ(log.calls("RefreshFinish").size(), 1);
}

TEST_F(Walk, DataControlStandInsReadTheDataControlAsItIsNow) {
    StartedProgram program;
    walkRecorded(log);
    QObject* standIn = program.main().findChild<QObject*>("ordata", Qt::FindDirectChildrenOnly);
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->property("DatabaseName").toString(), "olv.mdb");
    program.main().ordata.RecordSource = QStringLiteral("SELECT * FROM ordb");
    EXPECT_EQ(standIn->property("RecordSource").toString(), "SELECT * FROM ordb");
    EXPECT_FALSE(standIn->property("Exclusive").toBool());
    EXPECT_TRUE(program.main().findChild<QObject*>("cidata")->property("Exclusive").toBool());
    // A second walk hands over the same stand-ins.
    walkRecorded(log);
    EXPECT_EQ(program.main().findChildren<QObject*>("ordata", Qt::FindDirectChildrenOnly).size(),
              1);
}

TEST_F(Walk, TheToolsDoubleClickOnTheWindowRunsTheWalk) {
    vexaspy& spy = startedSpy();
    forms.get<PlainForm>();
    requestWalk(spy);
    // Lets a request that was queued for the window arrive before the log is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(log.calls("AddVexaObj"), QStringList{"AddVexaObj PlainForm PlainForm PlainForm 0"});
    EXPECT_EQ(log.calls("RefreshFinish").size(), 1);
}

// ---- The timer ----

struct TickCase {
    const char* name;
    std::vector<bool> company;  // whether another form is loaded at each tick
    // Counted from 0 like the vector; nullopt means that the program is still running after the
    // last tick.
    std::optional<int> endsAtTick;
};

// Two ticks in a row without another form end the program, and any tick with one starts the count
// anew. In alone_after_company tick 0 has company, tick 1 is the first alone and tick 2 the
// second, so the end comes at 2.
const TickCase kTicks[] = {
    {"two_ticks_alone_end", {false, false}, 1},
    {"one_tick_alone_does_not", {false}, std::nullopt},
    {"company_in_between_starts_anew", {false, true, false}, std::nullopt},
    {"alone_after_company", {true, false, false}, 2},
    {"always_in_company", {true, true, true}, std::nullopt},
};

void PrintTo(const TickCase& ticks, std::ostream* out) {
    *out << ticks.name;
}

class SpyTimer : public HookTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(SpyTimer, EndsTheProgramAfterTwoTicksInARowWithNoOtherForm) {
    vexaspy& spy = startedSpy();
    const std::vector<bool>& company = GetParam().company;
    std::optional<int> endedAt;
    for (std::size_t tick = 0; tick < company.size(); ++tick) {
        if (company[tick]) {
            forms.get<PlainForm>();
        } else {
            // On a first tick without company no PlainForm was ever loaded, so unloading one that
            // is not there has to do nothing.
            forms.unload<PlainForm>();
        }
        // The handler is called directly, so the result does not depend on the 125 ms interval.
        spy.Timer1_Timer();
        // Only the first tick that ends the program is kept, because the recorder's flag stays set
        // afterwards.
        if (recorder.ended && !endedAt) {
            endedAt = static_cast<int>(tick);
        }
    }
    EXPECT_EQ(endedAt, GetParam().endsAtTick);
}

INSTANTIATE_TEST_SUITE_P(Ticks, SpyTimer, ::testing::ValuesIn(kTicks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpyTimer, TheMainWindowCountsAsALoadedForm) {
    StartedProgram program;
    vexaspy* spy = forms.loaded<vexaspy>();
    ASSERT_NE(spy, nullptr);
    // Leaves the main window as the only form beside the spy, so that nothing else can account for
    // the program going on.
    forms.unload<CustomerInformation>();
    // Three ticks are one more than would end the program if the main window did not count.
    for (int tick = 0; tick < 3; ++tick) {
        spy->Timer1_Timer();
    }
    EXPECT_FALSE(program.recorder.ended);
}

// A modal message box runs its own event loop: the hook's request and the
// timer must still get through while it is open.
TEST_F(SpyTimer, RequestAndTicksGetThroughWhileAModalMessageBoxIsOpen) {
    vexaspy& spy = startedSpy();
    QMessageBox box(QMessageBox::Warning, "Search Failure", "No match", QMessageBox::Ok);
    bool walkedWhileOpen = false;
    bool endedWhileOpen = false;
    // A delay of 0 fires only when an event loop runs, and the first one to run is the box's own
    // in exec.
    QTimer::singleShot(0, &box, [&] { requestWalk(spy); });
    QTimer watch;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    QObject::connect(&watch, &QTimer::timeout, &box, [&] {
        // Both flags are read from inside the box's loop, so they show what got through while it
        // was open. No other form is loaded, so the spy's own timer should end the program after
        // two intervals, about 250 ms.
        walkedWhileOpen = log.calls("RefreshFinish").size() == 1;
        endedWhileOpen = recorder.ended;
        if ((walkedWhileOpen && endedWhileOpen) || std::chrono::steady_clock::now() > deadline) {
            // Closes the box when both have happened, or at the deadline, so that a failure shows
            // as false flags and not as a test that hangs.
            box.done(0);
        }
    });
    watch.start(10);
    box.exec();
    EXPECT_TRUE(walkedWhileOpen);
    EXPECT_TRUE(endedWhileOpen);
}

// ---- Closing the main window ----

// Runs the event loop until the program quits by itself, or fails after five seconds.
bool quitsAfterClosing(QWidget& mainWindow) {
    // Put off until the loop below runs: a quit asked for before exec has started would be lost.
    QTimer::singleShot(0, &mainWindow, [&mainWindow] { mainWindow.close(); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // Any code but 0 would do; it makes the comparison below false when the window's closing did
    // not end the loop.
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(5000);
    return QCoreApplication::exec() == 0;
}

using ClosingTheMainWindow = HookTest;

TEST_F(ClosingTheMainWindow, WithoutTheLibraryEndsTheProgramAsUsual) {
    QTemporaryDir empty;
    kernel32::setSystemDirectory(empty.path());
    StartedProgram program;
    EXPECT_EQ(forms.loaded<vexaspy>(), nullptr);
    EXPECT_TRUE(quitsAfterClosing(program.main()));
    // Ending as usual includes unloading: no form may remain in the registry.
    EXPECT_TRUE(forms.loadedForms().empty());
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(ClosingTheMainWindow, WithTheSpyFormUnloadsItAndSoEndsTheProgram) {
    StartedProgram program;
    ASSERT_NE(forms.loaded<vexaspy>(), nullptr);
    // No event loop runs here: the close itself must unload the spy form, whose unloading in turn
    // ends the program, and all of it before close returns.
    program.main().close();
    EXPECT_EQ(forms.loaded<vexaspy>(), nullptr);
    EXPECT_TRUE(program.recorder.ended);
    EXPECT_EQ(program.recorder.exitStatus, 0);
}

}  // namespace
