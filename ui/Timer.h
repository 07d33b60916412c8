#pragma once

#include <QObject>
#include <QTimer>

#include "ui/Control.h"

// A timer control: raises Timer every Interval milliseconds while it is
// enabled and Interval is above 0. Its handler is public on the form, so a
// test runs ticks by calling it.
class Timer : public QObject, public Control {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);

    int Interval() const { return interval_; }
    void setInterval(int milliseconds);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Whether ticks are coming.
    bool isRunning() const { return timer_.isActive(); }

    bool applyDesign(const design::Property& property) override;

private:
    void update();

    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = true;
};
