#pragma once

#include <QPointer>

#include "ui/Form.h"

class Button;
class Label;
class OptionButton;
class PlaceOrder;
class Timer;

// The credit check: a dialog of its own that stands for asking the card processor
// (nobody is asked). It blinks "Please Wait" for about five seconds, then writes a random
// confirmation number into the place order form that opened it. Its timer handlers are
// public, so a test runs the ticks without waiting.
class CreditCheck : public Form {
    Q_OBJECT
public:
    design::FormDesign design() override;

    void Form_Load() override;
    void Form_Unload() override;

    void pb_cancel_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void tmr_credit_check_Timer();

    // Whether the check is running for that place order form.
    bool isCheckFor(const PlaceOrder& order) const;

    Label* Label1 = nullptr;
    Label* st_credit_check = nullptr;
    Button* pb_cancel = nullptr;
    OptionButton* Option1 = nullptr;
    OptionButton* Option2 = nullptr;
    Timer* Timer1 = nullptr;
    Timer* Timer2 = nullptr;
    Timer* tmr_credit_check = nullptr;

    int blink_count = 0;

private:
    void flicker(Timer& timer, OptionButton& indicator, int shortest, int spread);
    void complete();

    // The form the confirmation goes to; it may be unloaded while the check runs.
    QPointer<PlaceOrder> order_;
};
