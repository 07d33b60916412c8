/*
 * Remembers the active window and, on destruction, activates it again if it still exists, is
 * visible and inactive.
 */
#include "ui/ModalWindowScope.h"

#include <QApplication>

ModalWindowScope::ModalWindowScope(Shows shows) : active_(QApplication::activeWindow()) {
    if (shows == Shows::Question) {
        usualCursors_.emplace();
    }
}

ModalWindowScope::~ModalWindowScope() {
    if (active_ && active_->isVisible() && !active_->isActiveWindow()) {
        active_->activateWindow();
    }
}
