/*
 * Converts between twips and pixels at the primary screen's logical resolution, or 96 dots per
 * inch without a screen.
 */
#include "ui/Twips.h"

#include <cmath>

#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr double kTwipsPerInch = 1440.0;

double dotsPerInchX() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

double dotsPerInchY() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

}  // namespace

namespace twips {

int toPixelsX(int twips) {
    // At 96 dots per inch a pixel is 15 twips: 7 twips give 0 pixels, 8 give 1, so converting back
    // may not restore the value.
    return static_cast<int>(std::lround(twips * dotsPerInchX() / kTwipsPerInch));
}
int toPixelsY(int twips) {
    return static_cast<int>(std::lround(twips * dotsPerInchY() / kTwipsPerInch));
}
int fromPixelsX(int pixels) {
    return static_cast<int>(std::lround(pixels * kTwipsPerInch / dotsPerInchX()));
}
int fromPixelsY(int pixels) {
    return static_cast<int>(std::lround(pixels * kTwipsPerInch / dotsPerInchY()));
}

int centred(int outer, int inner) {
    // Negative when inner is the larger: 100 and 200 give -50.
    return qRound((static_cast<float>(outer) - static_cast<float>(inner)) / 2.0f);
}

}  // namespace twips
