/*
 * Keeps at most one override cursor on Qt's stack, pushed and popped as a shared count leaves or
 * reaches zero.
 */
#include "ui/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

int WaitCursor::shown_ = 0;

WaitCursor::WaitCursor() {
    if (shown_++ == 0) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
}

WaitCursor::~WaitCursor() {
    if (--shown_ == 0) {
        QGuiApplication::restoreOverrideCursor();
    }
}

WaitCursor::Lifted::Lifted() : lifted_(shown_) {
    if (lifted_ > 0) {
        QGuiApplication::restoreOverrideCursor();
    }
    // From zero, a WaitCursor made while lifted pushes its own cursor.
    shown_ = 0;
}

WaitCursor::Lifted::~Lifted() {
    if (shown_ == 0 && lifted_ > 0) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    shown_ += lifted_;
}
