/*
 * Converts the primary screen's full pixel size to twips, each axis by its own resolution; without
 * a screen, the size is 0.
 */
#include "ui/Screen.h"

#include <QGuiApplication>
#include <QScreen>

#include "ui/Twips.h"

int Screen::Width() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? twips::fromPixelsX(screen->geometry().width()) : 0;
}

int Screen::Height() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? twips::fromPixelsY(screen->geometry().height()) : 0;
}
