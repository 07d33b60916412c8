#include "checkout/CreditCheck.h"

#include <cmath>

#include "checkout/PlaceOrder.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/Label.h"
#include "ui/MainWindow.h"
#include "ui/OptionButton.h"
#include "ui/Screen.h"
#include "ui/Services.h"
#include "ui/TextBox.h"
#include "ui/Timer.h"
#include "ui/Twips.h"

namespace {

constexpr int kTicksToComplete = 10;
constexpr int kFirstConfirmation = 100000;
constexpr int kConfirmations = 100000;

// The whole part of a random number in [0, spread).
int randomBelow(int spread) {
    return static_cast<int>(std::floor(services().Rnd() * spread));
}

}  // namespace

design::FormDesign CreditCheck::design() {
    using namespace design;
    using Self = CreditCheck;
    // clang-format off
    return {
        // name           kind              caption         left   top  width height  properties
        {"CreditCheck",   FormKind::Dialog, "Credit Check", 14280, 4995, 3045, 1665, {FixedDialog, NoMinMax}},
        {
            //      member / name                        caption                          left   top  width height  properties
            control(Label1, "Label1",                    "Getting Credit Authorization",    75,  150, 2865,  315, {Centred, Font{"MS Sans Serif", 9.75}}),
            control(st_credit_check, "st_credit_check",  "Please Wait",                    150,  675, 2715,  240, {Centred}),
            control(pb_cancel, "pb_cancel",              "Cancel",                         975, 1200, 1140,  315, {on::Click(&Self::pb_cancel_Click)}),
            control(Option1, "Option1",                  "",                              2475, 1275,  240,  240),
            control(Option2, "Option2",                  "",                              2700, 1275,  240,  240, {ButtonAtRight}),
            timer(Timer1, "Timer1",                      {Interval{50}, on::Timer(&Self::Timer1_Timer)}),
            timer(Timer2, "Timer2",                      {Interval{50}, on::Timer(&Self::Timer2_Timer)}),
            timer(tmr_credit_check, "tmr_credit_check",  {Interval{500}, on::Timer(&Self::tmr_credit_check_Timer)}),
        }};
    // clang-format on
}

void CreditCheck::Form_Load() {
    setLeft(twips::centred(Screen::Width(), Width()));
    setTop(twips::centred(Screen::Height(), Height()));
    blink_count = 1;
    order_ = forms.loaded<PlaceOrder>();
}

void CreditCheck::Form_Unload() {
    // The form object outlives the unload for a moment; no tick may complete a check
    // that was cancelled.
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
    tmr_credit_check->setEnabled(false);
}

bool CreditCheck::isCheckFor(const PlaceOrder& order) const {
    return order_ == &order;
}

void CreditCheck::pb_cancel_Click() {
    Unload();
}

void CreditCheck::Timer1_Timer() {
    flicker(*Timer1, *Option1, 250, 1500);
}

void CreditCheck::Timer2_Timer() {
    flicker(*Timer2, *Option2, 125, 250);
}

// Letting events run may complete the check and destroy this dialog: nothing of it is
// touched afterwards.
void CreditCheck::flicker(Timer& timer, OptionButton& indicator, int shortest, int spread) {
    timer.setInterval(shortest + randomBelow(spread));
    indicator.setValue(!indicator.Value());
    services().DoEvents();
}

void CreditCheck::tmr_credit_check_Timer() {
    st_credit_check->setHidden(!st_credit_check->isHidden());
    if (blink_count >= kTicksToComplete) {
        complete();
        return;
    }
    ++blink_count;
}

void CreditCheck::complete() {
    tmr_credit_check->setEnabled(false);
    const QPointer<PlaceOrder> order = order_;
    Unload();
    services().Randomize();
    const int confirmation = kFirstConfirmation + randomBelow(kConfirmations);
    // The clerk may have left the order form while the check ran; loading a fresh one
    // would show an empty order with a confirmation nobody asked for.
    if (!order || !forms.isLoaded(*order)) {
        return;
    }
    order->tf_confirmation->setText(QString::number(confirmation));
    order->CheckEnableCreditCheck();
}
