#include "ui/OptionButton.h"

OptionButton::OptionButton(QWidget* parent) : QRadioButton(parent), Control({Event::Click}) {
    connect(this, &QRadioButton::clicked, this, [this] { fire(Event::Click); });
}

void OptionButton::setValue(bool selected) {
    if (selected) {
        setChecked(true);
        return;
    }
    // Qt keeps the one selected button of a group selected; code may clear it.
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
}

bool OptionButton::applyDesign(const design::Property& property) {
    const auto* flag = std::get_if<design::Flag>(&property);
    if (flag && *flag == design::Flag::ButtonAtRight) {
        setLayoutDirection(Qt::RightToLeft);
        return true;
    }
    return false;
}
