#pragma once

#include "ui/Services.h"

// The services of the running program: Qt message boxes and bell, the real
// clock, the user's settings store, the real event loop.
class QtServices : public Services {
public:
    QtServices();

    int MsgBox(const QString& text, int style, const QString& title) override;
    void Beep() override;
    QDate Today() override;
    void Randomize() override;
    double Rnd() override;
    void DoEvents() override;
    void End(int status) override;
    bool Ended() const override { return ended_; }
    int ExitStatus() const override { return status_; }
    QString GetSetting(const QString& application, const QString& section,
                       const QString& key) override;

private:
    std::mt19937 random_;
    bool ended_ = false;
    int status_ = 0;
};
