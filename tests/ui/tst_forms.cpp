/*
 * Tests the form runtime by loading small forms from their design tables, driving them with
 * simulated keys and clicks, and comparing what their handlers did. Handlers append a line to one
 * shared log, and a test clears that log just before the step it measures, so the comparison
 * covers both the order and the absence of extra events. The fixture loads and activates a main
 * window first, because the forms are children of it and keyboard tests need an active window. The
 * registry called forms creates a form on first request; unloading takes the form out of the
 * registry at once, while the object itself goes with Qt's deferred deletes, which the tests run
 * by hand.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QPointer>
#include <QTest>

#include "data/DataControl.h"
#include "data/DbError.h"
#include "tests/support/RecordingServices.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Form.h"
#include "ui/FormRegistry.h"
#include "ui/Label.h"
#include "ui/MainWindow.h"
#include "ui/OptionButton.h"
#include "ui/PictureBox.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"

namespace {

// Shared by the handlers and outliving a single test, so SetUp empties it before the main window
// loads.
std::vector<std::string> events;

void note(const QString& what) {
    events.push_back(what.toStdString());
}

class TestMain : public MainWindow {
public:
    // Handed to the design table by reference, so looking it up by name must give this very object
    // and not a copy.
    DataControl listdata;
    int searchClicks = 0;

    design::FormDesign design() override {
        using namespace design;
        // Places and sizes are in twips. The false in the second menu row makes mnu_search start
        // disabled, and its third entry hangs it under mnu_file.
        return {{"TestMain", FormKind::MdiChild, "Test main window", 600, 450, 9000, 6000, {}},
                {dataControl(listdata, "listdata", "Data1", 0, 0, 9000, 300,
                             {RecordSource("cidb"), Exclusive})},
                {{"mnu_file", "&File", "", true, {}},
                 {"mnu_search",
                  "&Search",
                  "mnu_file",
                  false,
                  {on::Click(&TestMain::mnu_search_Click)}}}};
    }
    void mnu_search_Click() { ++searchClicks; }
};

// A form with one of each of the controls the rules below need.
class Editor : public Form {
public:
    // The control pointers are null until the form is loaded from design(), so a test reaches them
    // through the form that forms.get returns.
    Label* st_name = nullptr;
    TextBox* tf_name = nullptr;
    TextBox* tf_code = nullptr;
    ComboBox* cb_kind = nullptr;
    OptionButton* rb_one = nullptr;
    OptionButton* rb_two = nullptr;
    PictureBox* picture = nullptr;
    Button* pb_ok = nullptr;
    Button* pb_other = nullptr;

    // What the tests make the handlers do.
    std::function<void()> onNameChange;
    // Takes the key code by reference: the hook may put another character in its place, or 0 to
    // drop the key.
    std::function<void(int&)> onNameKey;
    std::function<void()> onOk;

    design::FormDesign design() override {
        using namespace design;
        // The order of the rows matters: st_name stands just before tf_name, which is how Alt+N on
        // the label finds the box to move to. The Default flag on pb_ok and the limit of 4 on
        // tf_code are what the Enter and length tests rely on.
        return {
            {"Editor", FormKind::MdiChild, "Editor", 300, 200, 5000, 3000, {FixedSingle, NoMinMax}},
            {control(st_name, "st_name", "&Name:", 75, 75, 900, 255, {RightAligned}),
             control(
                 tf_name, "tf_name", "design", 1000, 75, 2000, 285,
                 {on::Change(&Editor::tf_name_Change), on::KeyPress(&Editor::tf_name_KeyPress)}),
             control(tf_code, "tf_code", "", 1000, 450, 1000, 285,
                     {MaxLength{4}, on::Change(&Editor::tf_code_Change)}),
             control(cb_kind, "cb_kind", "", 1000, 825, 1500, 315,
                     {on::Change(&Editor::cb_kind_Change), on::Click(&Editor::cb_kind_Click)}),
             control(rb_one, "rb_one", "", 1000, 1200, 240, 240),
             control(rb_two, "rb_two", "", 1300, 1200, 240, 240),
             control(picture, "picture", "", 75, 1500, 1000, 1000, {Picture{kBuiltInBanner}}),
             control(pb_ok, "pb_ok", "&OK", 3500, 1500, 1140, 315,
                     {Default, on::Click(&Editor::pb_ok_Click)}),
             control(pb_other, "pb_other", "Ot&her", 3500, 1900, 1140, 315,
                     {on::Click(&Editor::pb_other_Click)})}};
    }

    void Form_Load() override { note("Editor load"); }
    void Form_Unload() override { note("Editor unload"); }
    void tf_name_Change() {
        // Logged before the hook runs, so a change made inside the hook is logged after the one
        // that caused it.
        note("change " + tf_name->Text());
        if (onNameChange) {
            onNameChange();
        }
    }
    void tf_name_KeyPress(int& keyAscii) {
        // Records the text as it stands when the key arrives, which shows that KeyPress comes
        // before the box takes the character.
        note(QStringLiteral("key %1 sees %2").arg(QChar(keyAscii)).arg(tf_name->Text()));
        if (onNameKey) {
            onNameKey(keyAscii);
        }
    }
    void tf_code_Change() { note("code " + tf_code->Text()); }
    void cb_kind_Change() { note("combo change " + cb_kind->Text()); }
    void cb_kind_Click() { note("combo click " + cb_kind->Text()); }
    void pb_ok_Click() {
        // Logged first, so the click is on record even when the hook throws or unloads the form.
        note("ok");
        if (onOk) {
            onOk();
        }
    }
    void pb_other_Click() { note("other"); }
};

// A dialog without controls, to contrast with Editor: an MDI child is shown on loading, a dialog
// is not.
class Second : public Form {
public:
    design::FormDesign design() override {
        return {{"Second", design::FormKind::Dialog, "Second", 1000, 1000, 3000, 2000, {}}, {}};
    }
};

class FormsRuntime : public ::testing::Test {
protected:
    void SetUp() override {
        events.clear();
        main.Load();
        main.show();
        main.activateWindow();
        // Simulated keys and focus changes need an active window; if activation fails, the
        // assertion ends the test here instead of letting it fail later for an unclear reason.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    }
    void TearDown() override {
        // The forms go while main still exists, since main is a member and is destroyed after
        // TearDown. The deferred deletes are then sent explicitly because no event loop runs
        // between tests to do it.
        forms.destroyAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Null stands for tf_name: before the form is loaded a caller has no control of it to pass.
    Editor& editorWithFocusIn(QWidget* widget) {
        Editor& editor = forms.get<Editor>();
        widget = widget ? widget : editor.tf_name;
        widget->setFocus();
        return editor;
    }

    // Declared before main so that the recording services are installed before the main window is
    // constructed.
    RecordingServices& recorder = RecordingServices::install();
    TestMain main;
};

TEST_F(FormsRuntime, ChangeRunsBeforeAnAssignmentReturnsAndNotForTheSameText) {
    Editor& editor = forms.get<Editor>();
    events.clear();
    editor.tf_name->setText("Ann");
    // No event loop has run since the assignment, so the entry can be there only if the handler
    // ran inside setText.
    EXPECT_EQ(events, std::vector<std::string>{"change Ann"});
    editor.tf_name->setText("Ann");
    EXPECT_EQ(events.size(), 1u);
    // Design text is no change; an assignment puts the caret at the start.
    EXPECT_EQ(editor.tf_name->SelStart(), 0);
}

TEST_F(FormsRuntime, NestedChangeRunsCompleteBeforeTheOuterRunGoesOn) {
    Editor& editor = forms.get<Editor>();
    // Trace: "ann" differs from "ANN", so the hook assigns again. The nested run finds its text
    // already in capitals, logs "end ANN" and returns; the outer run then logs "end ann" from the
    // copy it took at its start.
    editor.onNameChange = [&] {
        const QString text = editor.tf_name->Text();
        if (text != text.toUpper()) {
            editor.tf_name->setText(text.toUpper());
        }
        note("end " + text);
    };
    events.clear();
    editor.tf_name->setText("ann");
    EXPECT_EQ(events, (std::vector<std::string>{"change ann", "change ANN", "end ANN", "end ann"}));
}

TEST_F(FormsRuntime, TypedKeysRaiseKeyPressBeforeTheKeyAndChangeAfterIt) {
    Editor& editor = editorWithFocusIn(nullptr);
    editor.tf_name->setText("");
    events.clear();
    QTest::keyClicks(editor.tf_name, "ab");
    EXPECT_EQ(events,
              (std::vector<std::string>{"key a sees ", "change a", "key b sees a", "change ab"}));
}

TEST_F(FormsRuntime, KeyPressCanSwallowOrReplaceTheKey) {
    Editor& editor = editorWithFocusIn(nullptr);
    editor.tf_name->setText("");
    // Of the keys x, a, x, b, both x's become 0 and are dropped, a becomes A and b passes
    // unchanged, which leaves "Ab".
    editor.onNameKey = [](int& keyAscii) {
        if (keyAscii == 'x') {
            keyAscii = 0;
        } else if (keyAscii == 'a') {
            keyAscii = 'A';
        }
    };
    QTest::keyClicks(editor.tf_name, "xaxb");
    EXPECT_EQ(editor.tf_name->Text(), "Ab");
}

// A stored value longer than the box's limit is shown as it is stored; the clerk may
// shorten it, never lengthen it.
TEST_F(FormsRuntime, MaxLengthLimitsTypingButAssignedTextStaysWhole) {
    Editor& editor = editorWithFocusIn(nullptr);
    editor.tf_code->setFocus();
    // Six keys are typed against a limit of 4, so the last two are refused.
    QTest::keyClicks(editor.tf_code, "123456");
    EXPECT_EQ(editor.tf_code->Text(), "1234");
    editor.tf_code->setText("");
    events.clear();
    editor.tf_code->setText("ABCDEFG");
    EXPECT_EQ(editor.tf_code->Text(), "ABCDEFG");
    EXPECT_EQ(events, std::vector<std::string>{"code ABCDEFG"});

    // Assigning text leaves the caret at the start, so it is moved to the end without selecting;
    // Backspace would otherwise have nothing before it to remove.
    editor.tf_code->end(false);
    // With 7 characters against a limit of 4, X is refused. Backspace leaves 6, still over the
    // limit, so Y and Z are refused too. Refused keys raise no Change, hence just two entries in
    // the log.
    QTest::keyClicks(editor.tf_code, "X");
    EXPECT_EQ(editor.tf_code->Text(), "ABCDEFG");
    QTest::keyClick(editor.tf_code, Qt::Key_Backspace);
    QTest::keyClicks(editor.tf_code, "YZ");
    EXPECT_EQ(editor.tf_code->Text(), "ABCDEF");
    EXPECT_EQ(events, std::vector<std::string>({"code ABCDEFG", "code ABCDEF"}));

    // Beyond the 32,767 characters Qt keeps of an assigned text, in a box of no limit.
    const QString longText(40000, QLatin1Char('a'));
    editor.tf_name->setText(longText);
    EXPECT_EQ(editor.tf_name->Text(), longText);
}

TEST_F(FormsRuntime, EnterClicksTheEnabledDefaultButtonOfTheForm) {
    Editor& editor = editorWithFocusIn(nullptr);
    events.clear();
    QTest::keyClick(editor.tf_name, Qt::Key_Return);
    // The log holds the click alone: Enter went to the default button without raising KeyPress in
    // the text box.
    EXPECT_EQ(events, std::vector<std::string>{"ok"});

    // A form has one default button at a time, so giving the role to pb_other takes it from pb_ok.
    // Key_Enter is the keypad's key and must work like Key_Return.
    editor.pb_other->setDefault(true);
    EXPECT_FALSE(editor.pb_ok->Default());
    QTest::keyClick(editor.tf_name, Qt::Key_Enter);
    EXPECT_EQ(events.back(), "other");

    // With its default button disabled the form ignores Enter; the role does not fall back to
    // pb_ok, although that button is enabled.
    editor.pb_other->setEnabled(false);
    events.clear();
    QTest::keyClick(editor.tf_name, Qt::Key_Return);
    EXPECT_TRUE(events.empty());
}

TEST_F(FormsRuntime, AccessKeysClickButtonsAndLabelsMoveToTheControlAfterThem) {
    Editor& editor = forms.get<Editor>();
    // Focus starts away from tf_name so that the move made by the label's access key can be seen.
    editor.tf_code->setFocus();
    events.clear();
    QTest::keyClick(editor.tf_code, Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(events, std::vector<std::string>{"other"});
    QTest::keyClick(editor.tf_code, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), editor.tf_name);
}

TEST_F(FormsRuntime, GetLoadsOnceAndShowsAnMdiChildAtOnce) {
    // Asking with loaded does not create the form, as the log, still empty, confirms.
    EXPECT_EQ(forms.loaded<Editor>(), nullptr);
    EXPECT_TRUE(events.empty());
    Editor& editor = forms.get<Editor>();
    Editor& again = forms.get<Editor>();
    EXPECT_EQ(&editor, &again);
    // One entry for two calls of get. It also shows that filling tf_name with its design text
    // raised no Change.
    EXPECT_EQ(events, std::vector<std::string>{"Editor load"});
    EXPECT_TRUE(editor.Visible());
    EXPECT_EQ(editor.subWindow()->mdiArea(), &main.mdiArea());
    // Controls carry their design name as Qt object name, so findChild reaches them from the MDI
    // area.
    EXPECT_EQ(main.mdiArea().findChild<TextBox*>("tf_name"), editor.tf_name);

    // A form of its own stays hidden until shown.
    Second& second = forms.get<Second>();
    EXPECT_FALSE(second.Visible());
    EXPECT_EQ(second.subWindow(), nullptr);
}

TEST_F(FormsRuntime, UnloadRunsTheHandlerAndTheNextGetStartsFromTheDesign) {
    Editor& editor = forms.get<Editor>();
    // A QPointer turns null when its object is destroyed, so it can tell an unloaded form from a
    // deleted one.
    QPointer<Editor> old = &editor;
    editor.tf_name->setText("changed");
    editor.pb_ok->setCaption("&Later");
    events.clear();

    editor.Unload();
    EXPECT_EQ(events, std::vector<std::string>{"Editor unload"});
    EXPECT_EQ(forms.loaded<Editor>(), nullptr);
    // Unload has put off the destruction; this carries it out, so the next get must build a new
    // form with the design's text and caption.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());

    Editor& fresh = forms.get<Editor>();
    EXPECT_EQ(fresh.tf_name->Text(), "design");
    EXPECT_EQ(fresh.pb_ok->Caption(), "&OK");
}

TEST_F(FormsRuntime, AFormUnloadingItselfFinishesItsHandler) {
    Editor& editor = editorWithFocusIn(nullptr);
    QPointer<Editor> self = &editor;
    // The hook belongs to the form it unloads. It may go on using the editor because deletion
    // waits for the deferred deletes, and the assignment after Unload still raises Change.
    editor.onOk = [&editor, &self] {
        editor.Unload();
        note(self ? "alive" : "destroyed");
        editor.tf_name->setText("after unload");
    };
    events.clear();
    QTest::mouseClick(editor.pb_ok, Qt::LeftButton);
    EXPECT_EQ(events,
              (std::vector<std::string>{"ok", "Editor unload", "alive", "change after unload"}));
    EXPECT_EQ(forms.loaded<Editor>(), nullptr);
    // The editor may still be read here, as its deletion has not run; after the next call the
    // reference is dangling.
    EXPECT_FALSE(editor.Visible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(self.isNull());
}

TEST_F(FormsRuntime, PlacesAndSizesReadBackInTwips) {
    Editor& editor = forms.get<Editor>();
    EXPECT_EQ(editor.Left(), 300);
    EXPECT_EQ(editor.Top(), 200);
    // The design size is the inside; Width and Height take in the border.
    EXPECT_EQ(editor.width(), twips::toPixelsX(5000));
    EXPECT_GT(editor.Height(), 3000);
    // At 96 dots to the inch a pixel is 15 twips, so 1234 lies between pixel 82 (1230) and pixel
    // 83 (1245). Reading back exactly 1234 means the assigned value is kept and not worked out
    // again from pixels.
    for (const int value : {0, 1234, 2007}) {
        editor.setLeft(value);
        editor.setTop(value + 1);
        editor.setWidth(value + 4000);
        main.setLeft(value);
        main.setWidth(value + 9000);
        EXPECT_EQ(editor.Left(), value);
        EXPECT_EQ(editor.Top(), value + 1);
        EXPECT_EQ(editor.Width(), value + 4000);
        EXPECT_EQ(main.Left(), value);
        EXPECT_EQ(main.Width(), value + 9000);
    }
    EXPECT_EQ(editor.tf_name->geometry(), QRect(twips::toPixelsX(1000), twips::toPixelsY(75),
                                                twips::toPixelsX(2000), twips::toPixelsY(285)));
}

TEST_F(FormsRuntime, TheMainWindowGivesItsDataControlsAndMenuItemsByName) {
    DataControl& data = main.data("listdata");
    EXPECT_EQ(&data, &main.listdata);
    EXPECT_EQ(data.Name, "listdata");
    EXPECT_EQ(data.RecordSource, "cidb");
    EXPECT_TRUE(data.Exclusive);
    QAction& search = main.menu("mnu_search");
    EXPECT_EQ(search.objectName(), "mnu_search");
    EXPECT_FALSE(search.isEnabled());
    search.setEnabled(true);
    search.trigger();
    EXPECT_EQ(main.searchClicks, 1);
    // An unknown name throws, so a misspelt one shows up at the lookup and not later through a
    // null result.
    EXPECT_THROW(main.data("nodata"), std::logic_error);
}

TEST_F(FormsRuntime, ANameTheTableLacksIsRefused) {
    Editor& editor = forms.get<Editor>();
    EXPECT_EQ(&editor.controlNamed<TextBox>("tf_code"), editor.tf_code);
    EXPECT_THROW(editor.controlNamed<TextBox>("tf_none"), std::logic_error);
    // The name is there, the kind is not.
    EXPECT_THROW(editor.controlNamed<TextBox>("cb_kind"), std::logic_error);
    // The data control listdata belongs to the main window; a form's lookup does not reach into
    // that table.
    EXPECT_THROW(editor.data("listdata"), std::logic_error);
    EXPECT_THROW(main.menu("mnu_none"), std::logic_error);
}

TEST_F(FormsRuntime, AnErrorEscapingAHandlerIsReportedAndTheProgramGoesOn) {
    Editor& editor = editorWithFocusIn(nullptr);
    editor.onOk = [] { throw DbError("olv.mdb: the file is in use"); };
    // The exception must be caught before it leaves Qt's event handling, which is not made to pass
    // exceptions on. It becomes a message with the error icon, kept by the recorder.
    QTest::mouseClick(editor.pb_ok, Qt::LeftButton);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, "olv.mdb: the file is in use");
    EXPECT_EQ(recorder.messages[0].style, MB_ICONERROR);
    // Called from code, the error reaches the caller.
    EXPECT_THROW(editor.pb_ok_Click(), DbError);
}

TEST_F(FormsRuntime, AnEditableComboRaisesChangeOncePerEditAndClickOnAChoice) {
    Editor& editor = editorWithFocusIn(nullptr);
    editor.cb_kind->AddItem("VISA");
    editor.cb_kind->AddItem("AMEX");
    editor.cb_kind->setFocus();
    events.clear();
    // VISA is in the list, yet typing "vi" gives just the typed letters: the box does not complete
    // the text, which would show up in the log.
    QTest::keyClicks(editor.cb_kind, "vi");
    EXPECT_EQ(events, (std::vector<std::string>{"combo change v", "combo change vi"}));
    events.clear();
    editor.cb_kind->setCurrentIndex(1);
    // Setting the index in code raises Change but no Click. The signal is emitted by hand to stand
    // for the clerk's choice, and it must not raise a second Change.
    emit editor.cb_kind->activated(1);
    EXPECT_EQ(events, (std::vector<std::string>{"combo change AMEX", "combo click AMEX"}));
    EXPECT_EQ(editor.cb_kind->ListCount(), 2);
    EXPECT_EQ(editor.cb_kind->List(0), "VISA");
}

TEST_F(FormsRuntime, OptionButtonsOfAFormAreOneGroupThatCodeMayClear) {
    Editor& editor = forms.get<Editor>();
    editor.rb_one->setValue(true);
    editor.rb_two->setValue(true);
    EXPECT_FALSE(editor.rb_one->Value());
    // An exclusive group in Qt normally keeps one button checked, so clearing the chosen one from
    // code needs special handling. Choosing rb_one afterwards shows that the group still works.
    editor.rb_two->setValue(false);
    EXPECT_FALSE(editor.rb_two->Value());
    editor.rb_one->setValue(true);
    EXPECT_TRUE(editor.rb_one->Value());
}

TEST_F(FormsRuntime, APictureThatCannotBeLoadedIsAnErrorAndTheOldOneStays) {
    Editor& editor = forms.get<Editor>();
    ASSERT_TRUE(editor.picture->hasPicture());
    // The load fails before the old picture is given up, so a caller that catches the error still
    // has a picture on show.
    EXPECT_THROW(editor.picture->setPicture("no-such-picture.bmp"), std::runtime_error);
    EXPECT_TRUE(editor.picture->hasPicture());
    editor.picture->setPicture("");
    EXPECT_FALSE(editor.picture->hasPicture());
}

TEST_F(FormsRuntime, ATableBindingAnEventTheControlNeverRaisesIsRefused) {
    struct Faulty : Form {
        TextBox* tf = nullptr;
        void tf_Click() {}
        design::FormDesign design() override {
            return {{"Faulty", design::FormKind::Hidden, "", 0, 0, 100, 100, {}},
                    {design::control(tf, "tf", "", 0, 0, 10, 10,
                                     {design::on::Click(&Faulty::tf_Click)})}};
        }
    };
    // The table binds Click to a text box, which does not offer that event. Loading throws, and
    // the half-built form is not left in the registry.
    EXPECT_THROW(forms.get<Faulty>(), std::logic_error);
    EXPECT_EQ(forms.loaded<Faulty>(), nullptr);
}

TEST_F(FormsRuntime, AWindowRowWithAPropertyItDoesNotHonourIsRefused) {
    // Static because a local class cannot use an automatic variable of the function around it; the
    // loop changes it between loads.
    static design::Property rowProperty = design::FixedSingle;
    struct Odd : Form {
        design::FormDesign design() override {
            return {{"Odd",
                     design::FormKind::Dialog,
                     "",
                     0,
                     0,
                     1000,
                     1000,
                     {design::NoMinMax, rowProperty}}};
        }
    };
    // Flags and properties of controls, not of forms.
    for (const design::Property& refused :
         {design::Property{design::Default}, design::Property{design::MultiLine},
          design::Property{design::Disabled}, design::Property{design::ReadOnly},
          design::Property{design::MaxLength{4}}, design::Property{design::Align::Right}}) {
        // Each row pairs the refused property with NoMinMax, which a form does honour, so the
        // refusal must come from the second entry. As a failed load registers nothing, the next
        // get builds the form afresh.
        rowProperty = refused;
        EXPECT_THROW(forms.get<Odd>(), std::logic_error) << rowProperty.index();
        EXPECT_EQ(forms.loaded<Odd>(), nullptr);
    }
    // The flags a form has are each seen in its window.
    rowProperty = design::FixedDialog;
    const Odd& odd = forms.get<Odd>();
    // FixedDialog shows as equal smallest and largest sizes, and NoMinMax as the missing maximize
    // button.
    EXPECT_EQ(odd.minimumSize(), odd.maximumSize());
    EXPECT_FALSE(odd.windowFlags() & Qt::WindowMaximizeButtonHint);

    struct OddMain : MainWindow {
        design::FormDesign design() override {
            return {
                {"OddMain", design::FormKind::MdiChild, "", 0, 0, 1000, 1000, {design::NoMinMax}}};
        }
    };
    OddMain oddMain;
    EXPECT_THROW(oddMain.Load(), std::logic_error);
    // A main window that fails to load must not take the place of the one already registered.
    EXPECT_EQ(&forms.mainWindow(), &main);
}

// Needs no window, so it runs without the fixture. MsgBox answers IDOK at once, and End records
// its status and returns, which lets the test go on.
TEST(RecordingServices, RecordsMessagesCountsBeepsAndRepeatsItsRandomNumbers) {
    RecordingServices& recorder = RecordingServices::install();
    EXPECT_EQ(services().MsgBox("Saved", MB_ICONWARNING, "Title"), IDOK);
    services().Beep();
    services().Beep();
    services().End(3);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].title, "Title");
    EXPECT_EQ(recorder.beeps, 2);
    EXPECT_TRUE(services().Ended());
    EXPECT_EQ(services().ExitStatus(), 3);

    // After a fixed seed, 1000 draws must lie from 0 up to but not including 1. Randomize then
    // takes the sequence back to its start, so the next three draws equal first[0] to first[2]
    // exactly.
    recorder.seed(7);
    std::vector<double> first;
    for (int i = 0; i < 1000; ++i) {
        first.push_back(services().Rnd());
        EXPECT_GE(first.back(), 0.0);
        EXPECT_LT(first.back(), 1.0);
    }
    services().Randomize();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(services().Rnd(), first[i]);
    }
    recorder.setSetting("Varnholt", "Options", "Database", "/data/olv.mdb");
    EXPECT_EQ(services().GetSetting("Varnholt", "Options", "Database"), "/data/olv.mdb");
    EXPECT_EQ(services().GetSetting("Varnholt", "Options", "InstallDir"), "");
}

}  // namespace
