#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include "data/DataControl.h"
#include "ui/Control.h"
#include "ui/Form.h"

class Button;
class Frame;
class Label;
class RecordingServices;
class TextBox;
class Timer;
class vexaspy;

// The calls a substitute library wrote to logPath, one line each, their fields
// joined by single spaces.
QStringList recordedCalls(const QString& logPath);

// The substitute hook library's record of the calls it received, and the
// answers it is told to give; every test starts with an empty record and an
// accepting library.
class SubstituteLog {
public:
    SubstituteLog();
    ~SubstituteLog();

    QStringList lines() const;
    // The lines that record calls of that entry point ("AddVexaObj").
    QStringList calls(const QString& entry) const;
    QString path() const;

    void refuseWindow();
    void refuse(const QString& commaSeparatedNames);

private:
    QTemporaryDir dir_;
};

// Every test of the hook: recording services, the substitute library in the
// test system folder, and nothing left loaded afterwards.
class HookTest : public ::testing::Test {
protected:
    HookTest();
    ~HookTest() override;

    // The folder the substitute library is built into.
    static QString systemFolder();

    RecordingServices& recorder;
    SubstituteLog log;
};

// What the test tool does to ask for a fresh walk: a double-click posted to
// the window it was given.
void requestWalk(vexaspy& spy);

// Loads the spy form as start-up does; throws when the library is not there.
vexaspy& startedSpy();

// A control made of controls of its own: an inner panel holding a button, and a
// text box kept in a plain container widget.
class InnerPanel : public QWidget, public Control {
    Q_OBJECT
public:
    explicit InnerPanel(QWidget* parent = nullptr);
};

class Composite : public QWidget, public Control {
    Q_OBJECT
public:
    explicit Composite(QWidget* parent = nullptr);
};

// A form with a control of each sort the walk treats apart: a label, a frame
// with two controls in it, a composite control, a timer and a data control.
class HookTestForm : public Form {
    Q_OBJECT
public:
    design::FormDesign design() override;

    Label* st_title = nullptr;
    Frame* frm_box = nullptr;
    TextBox* tf_inside = nullptr;
    Button* pb_inside = nullptr;
    Composite* composite = nullptr;
    Timer* tmr_tick = nullptr;
    DataControl SearchData;
};

// A form with nothing on it, loaded to keep the spy form company.
class PlainForm : public Form {
    Q_OBJECT
public:
    design::FormDesign design() override;
};
