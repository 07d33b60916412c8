/*
 * Corrects a box's text at its end, setting the caret after each assignment so that typing
 * continues there.
 */
#include "ui/DigitEntry.h"

#include "ui/Characters.h"
#include "ui/Services.h"
#include "ui/TextBox.h"

void refuseLastCharacter(TextBox& box) {
    box.setText(box.Text().chopped(1));
    box.setSelStart(static_cast<int>(box.Text().size()));
    services().Beep();
}

void refuseAllButDigits(TextBox& box, QChar separator) {
    const QString text = box.Text();
    // The empty test comes first because back() needs a character.
    if (!text.isEmpty() && !isDigit(text.back()) &&
        (separator.isNull() || text.back() != separator)) {
        refuseLastCharacter(box);
    }
}

void separateLastCharacter(TextBox& box, QChar separator) {
    const QString text = box.Text();
    // With the separator '-', "1234" becomes "123-4".
    box.setText(text.chopped(1) + separator + text.right(1));
    box.setSelStart(static_cast<int>(box.Text().size()));
}
