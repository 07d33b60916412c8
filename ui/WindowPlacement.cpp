/*
 * Moves and sizes a window in twips through Qt's pixel geometry. Each setter converts, applies the
 * change, then stores the twips with the pixels the frame reports afterwards. Each getter hands
 * the current frame pixels to that stored pair.
 */
#include "ui/WindowPlacement.h"

#include <QWidget>

#include "ui/Twips.h"

// A frame geometry serves a top-level window and an MDI sub-window alike: for a
// child widget it is its geometry.

WindowPlacement::~WindowPlacement() = default;

int WindowPlacement::Left() const {
    return left_.read(outerWindow().frameGeometry().x(), twips::fromPixelsX);
}

void WindowPlacement::setLeft(int twips) {
    QWidget& window = outerWindow();
    window.move(twips::toPixelsX(twips), window.frameGeometry().y());
    left_.set(twips, window.frameGeometry().x());
}

int WindowPlacement::Top() const {
    return top_.read(outerWindow().frameGeometry().y(), twips::fromPixelsY);
}

void WindowPlacement::setTop(int twips) {
    QWidget& window = outerWindow();
    window.move(window.frameGeometry().x(), twips::toPixelsY(twips));
    top_.set(twips, window.frameGeometry().y());
}

int WindowPlacement::Width() const {
    return width_.read(outerWindow().frameGeometry().width(), twips::fromPixelsX);
}

void WindowPlacement::setWidth(int twips) {
    setOuterSize({twips::toPixelsX(twips), outerWindow().frameGeometry().height()});
    // Asks for the width again because a size limit may have changed it; with the requested pixels
    // stored instead, Width would not match and would convert.
    width_.set(twips, outerWindow().frameGeometry().width());
}

int WindowPlacement::Height() const {
    return height_.read(outerWindow().frameGeometry().height(), twips::fromPixelsY);
}

void WindowPlacement::setHeight(int twips) {
    setOuterSize({outerWindow().frameGeometry().width(), twips::toPixelsY(twips)});
    height_.set(twips, outerWindow().frameGeometry().height());
}

QSize WindowPlacement::borderOf(const QWidget& window) {
    // Comes out as zero while the window has no frame of its own.
    return window.frameGeometry().size() - window.geometry().size();
}
