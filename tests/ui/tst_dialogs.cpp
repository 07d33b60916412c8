// The Qt dialogs and message boxes of the running program, as the clerk meets them: the
// print preview's keys, and the usual cursors over a window that waits for the clerk.
#include <functional>
#include <ostream>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "tests/support/CaseName.h"
#include "tests/support/WorkFolder.h"
#include "ui/PrintedDocument.h"
#include "ui/QtDialogs.h"
#include "ui/QtServices.h"
#include "ui/WaitCursor.h"

namespace {

// Once the events so far have run: what the clerk does in the modal window then open, as
// soon as it is active. A window the clerk's keys left open is closed after a while, so
// that the test fails instead of waiting for ever.
void inModalWindow(const std::function<void(QWidget& window)>& act) {
    QTimer::singleShot(0, [act] {
        QWidget* window = QApplication::activeModalWidget();
        if (!window) {
            return;
        }
        QPointer<QWidget> open = window;
        QTimer::singleShot(10000, [open] {
            if (open) {
                open->close();
            }
        });
        if (QTest::qWaitForWindowActive(window)) {
            act(*window);
        }
    });
}

// A key as the keyboard sends it: to the control with the focus in the window.
void press(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && window.isAncestorOf(focus) ? focus : &window, key, modifiers);
}

PrintedDocument pickList() {
    PrintedDocument document(QStringLiteral("Pick List"), QStringLiteral("pick-list"));
    document.addField(QStringLiteral("Order"), QStringLiteral("JOHR01-01"));
    return document;
}

struct PreviewKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool prints;
};

void PrintTo(const PreviewKey& c, std::ostream* out) {
    *out << c.name;
}

// clang-format off
const PreviewKey kPreviewKeys[] = {
    //  name      key              modifiers              prints
    {"CtrlP",     Qt::Key_P,       Qt::ControlModifier,   true},
    {"Enter",     Qt::Key_Return,  Qt::NoModifier,        true},
    {"Escape",    Qt::Key_Escape,  Qt::NoModifier,        false},
};
// clang-format on

class PrintPreviewKeys : public ::testing::TestWithParam<PreviewKey> {};

// The key in the preview, then Enter in the print dialog that comes, which prints into
// the working folder where no printer is set up.
TEST_P(PrintPreviewKeys, PrintOrCloseThePreview) {
    const PreviewKey& c = GetParam();
    WorkFolder folder;
    bool askedToPrint = false;
    inModalWindow([&](QWidget& preview) {
        if (c.prints) {
            inModalWindow([&](QWidget& printDialog) {
                askedToPrint = &printDialog != &preview;
                press(printDialog, Qt::Key_Return);
            });
        }
        press(preview, c.key, c.modifiers);
    });
    QtDialogs dialogs;

    const bool printed = dialogs.Print(pickList());

    EXPECT_EQ(printed, c.prints);
    EXPECT_EQ(askedToPrint, c.prints);
    EXPECT_EQ(QFileInfo(folder.filePath("pick-list.pdf")).size() > 0, c.prints);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the preview is closed";
}

INSTANTIATE_TEST_SUITE_P(Keys, PrintPreviewKeys, ::testing::ValuesIn(kPreviewKeys), CaseName());

Qt::CursorShape shownCursor() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

// A box or dialog that opens during long work waits for the clerk: it has the usual
// cursors, the wait cursor comes back once it is answered, and so does the keyboard to the
// window the clerk was in.
TEST(WindowsThatWaitForTheClerk, HaveTheUsualCursorsAndGiveTheKeyboardBack) {
    const struct {
        const char* name;
        std::function<void()> open;
    } windows[] = {
        {"a message box",
         [] { QtServices().MsgBox(QStringLiteral("Saved"), MB_ICONINFORMATION, "Back Up"); }},
        {"the print preview", [] { QtDialogs().Print(pickList()); }},
    };
    WorkFolder folder;
    QWidget form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    for (const auto& window : windows) {
        const WaitCursor busy;
        Qt::CursorShape whileOpen = Qt::WaitCursor;
        inModalWindow([&whileOpen](QWidget& open) {
            whileOpen = shownCursor();
            press(open, Qt::Key_Escape);
        });
        window.open();
        EXPECT_EQ(whileOpen, Qt::ArrowCursor) << window.name;
        EXPECT_EQ(shownCursor(), Qt::WaitCursor) << window.name;
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form, 1000)) << window.name;
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
