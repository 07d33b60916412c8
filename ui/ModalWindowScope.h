#pragma once

#include <optional>

#include <QPointer>
#include <QWidget>

#include "ui/WaitCursor.h"

// While a modal window of the program is open, and once it has gone. A box or dialog that
// waits for the clerk's answer has the usual cursors in place of the wait cursor; the
// progress of work keeps it. Afterwards the keyboard is back in the window that had it:
// where no window manager hands it back, no window of the program would be active, and
// the clerk's Enter, access keys and shortcuts would do nothing.
class ModalWindowScope {
public:
    enum class Shows { Question, Progress };

    explicit ModalWindowScope(Shows shows = Shows::Question);
    ~ModalWindowScope();
    ModalWindowScope(const ModalWindowScope&) = delete;
    ModalWindowScope& operator=(const ModalWindowScope&) = delete;

private:
    QPointer<QWidget> active_;
    std::optional<WaitCursor::Lifted> usualCursors_;
};
