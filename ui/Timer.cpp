/*
 * Raises Event::Timer from a QTimer that runs only while the control is enabled and its interval
 * is positive. Both setters store their value, then let update() start or stop it.
 */
#include "ui/Timer.h"

Timer::Timer(QObject* parent) : QObject(parent), Control({Event::Timer}) {
    connect(&timer_, &QTimer::timeout, this, [this] { fire(Event::Timer); });
}

void Timer::setInterval(int milliseconds) {
    interval_ = milliseconds;
    update();
}

void Timer::setEnabled(bool enabled) {
    enabled_ = enabled;
    update();
}

void Timer::update() {
    // The two conditions are kept apart: interval 0 stops the ticks but leaves enabled_ true, so
    // setting 500 later starts them again.
    if (enabled_ && interval_ > 0) {
        // Setting the interval starts the wait anew.
        timer_.start(interval_);
    } else {
        timer_.stop();
    }
}

bool Timer::applyDesign(const design::Property& property) {
    if (const auto* interval = std::get_if<design::Interval>(&property)) {
        setInterval(interval->milliseconds);
        return true;
    }
    const auto* flag = std::get_if<design::Flag>(&property);
    if (flag && *flag == design::Flag::Disabled) {
        setEnabled(false);
        return true;
    }
    return false;
}
