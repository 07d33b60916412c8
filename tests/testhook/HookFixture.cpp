/*
 * Prepares the process for tests of the hook and supplies the forms and controls they walk. Test
 * and substitute library talk through environment variables one way and a log file the other:
 * SubstituteLog sets the variables, the library appends a line for each call, and recordedCalls
 * reads them back. HookTest ties this to the system folder and to the forms' lifetime, so that a
 * test starts and ends with nothing loaded.
 */
#include "tests/testhook/HookFixture.h"

#include <stdexcept>

#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <QRegularExpression>

#include "testhook/Kernel32.h"
#include "testhook/vexaspy.h"
#include "testhook/vexaspy_support.h"
#include "tests/app/StartedProgram.h"
#include "tests/support/RecordingServices.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/Frame.h"
#include "ui/Label.h"
#include "ui/MainWindow.h"
#include "ui/TextBox.h"
#include "ui/Timer.h"

namespace {

// The variables the substitute library reads. One missing here would keep its value from one test
// to the next.
const char* const kSettings[] = {"OBJTRACE_SUBSTITUTE_LOG", "OBJTRACE_SUBSTITUTE_PASSWND",
                                 "OBJTRACE_SUBSTITUTE_REFUSE", "OBJTRACE_SUBSTITUTE_REQUEST_WHEN",
                                 "OBJTRACE_SUBSTITUTE_CLOSE_AFTER_WALK"};

void clearSettings() {
    for (const char* name : kSettings) {
        qunsetenv(name);
    }
}

}  // namespace

QStringList recordedCalls(const QString& logPath) {
    QFile file(logPath);
    // The library creates the file with its first line, so no file means no calls yet.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    for (QString& line : lines) {
        line.replace('\t', ' ');
    }
    return lines;
}

SubstituteLog::SubstituteLog() {
    // Drops settings from outside the test as well, before the log gets its new path.
    clearSettings();
    qputenv("OBJTRACE_SUBSTITUTE_LOG", QFile::encodeName(path()));
}

SubstituteLog::~SubstituteLog() {
    clearSettings();
}

QString SubstituteLog::path() const {
    return dir_.filePath(QStringLiteral("calls.log"));
}

QStringList SubstituteLog::lines() const {
    return recordedCalls(path());
}

QStringList SubstituteLog::calls(const QString& entry) const {
    // The name must be followed by a blank or the end of the line: "RefreshFinish" has no fields,
    // and "AddVexa" does not match "AddVexaObj st_title".
    return lines().filter(QRegularExpression(QStringLiteral("^%1( |$)").arg(entry)));
}

void SubstituteLog::refuseWindow() {
    qputenv("OBJTRACE_SUBSTITUTE_PASSWND", "0");
}

void SubstituteLog::refuse(const QString& commaSeparatedNames) {
    qputenv("OBJTRACE_SUBSTITUTE_REFUSE", commaSeparatedNames.toUtf8());
}

HookTest::HookTest() : recorder(RecordingServices::install()) {
    kernel32::setSystemDirectory(systemFolder());
}

HookTest::~HookTest() {
    // Forms go first, while the system folder is still set; log is a member and is destroyed after
    // this body, so its file and settings are there until then.
    destroyAllForms();
    kernel32::setSystemDirectory(QString());
}

QString HookTest::systemFolder() {
    return QStringLiteral(SUBSTITUTE_FOLDER);
}

void requestWalk(vexaspy& spy) {
    QWidget* window =
        QWidget::find(static_cast<WId>(static_cast<std::uint32_t>(spy.windowHandle())));
    // On a mismatch this leaves the function, and no event is posted.
    ASSERT_EQ(window, &spy);
    // The event is only queued, and Qt then owns it; the walk cannot begin until the test lets
    // events run.
    QCoreApplication::postEvent(
        window, new QMouseEvent(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1),
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
}

vexaspy& startedSpy() {
    StartTestHook();
    // Looks the form up among the loaded ones; the reference returned holds only as long as it
    // stays loaded.
    vexaspy* spy = forms.loaded<vexaspy>();
    if (!spy) {
        throw std::runtime_error("the spy form did not load");
    }
    return *spy;
}

InnerPanel::InnerPanel(QWidget* parent) : QWidget(parent), Control({}) {
    (new Button(this))->setObjectName(QStringLiteral("inner_button"));
}

Composite::Composite(QWidget* parent) : QWidget(parent), Control({}) {
    (new InnerPanel(this))->setObjectName(QStringLiteral("inner_panel"));
    // A plain QWidget, not a Control, so the text box is not a direct child of the composite.
    auto* holder = new QWidget(this);
    (new TextBox(holder))->setObjectName(QStringLiteral("inner_text"));
}

// The trailing "frm_box" puts a control inside the frame and must equal the name in the frame's
// own row.
design::FormDesign HookTestForm::design() {
    using namespace design;
    // clang-format off
    return {
        {"HookTestForm", FormKind::Dialog, "Hook test", 0, 0, 4000, 3000, {}},
        {
            control(st_title, "st_title",     "Title",    75,   75, 1500, 255),
            control(frm_box, "frm_box",       "Box",      75,  400, 3000, 1200),
            control(tf_inside, "tf_inside",   "",        100,  300, 1500,  285, {}, "frm_box"),
            control(pb_inside, "pb_inside",   "&Go",     100,  700, 1000,  315, {}, "frm_box"),
            control(composite, "composite",   "",         75, 1700, 3000,  600),
            timer(tmr_tick, "tmr_tick"),
            dataControl(SearchData, "SearchData", "SearchData", 75, 2400, 2000, 300),
        }};
    // clang-format on
}

design::FormDesign PlainForm::design() {
    return {{"PlainForm", design::FormKind::Dialog, "Plain", 0, 0, 2000, 1000, {}}};
}
