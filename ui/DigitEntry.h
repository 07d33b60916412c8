#pragma once

#include <QChar>

class TextBox;

// The filters of boxes that take digits in groups as they are typed (a phone number, a
// card number, an expiry date). They run from the box's Change handler; each assignment
// runs that handler again before it returns, so they look only at the last character.

// The box's text without its last character, the caret after it, and a beep.
void refuseLastCharacter(TextBox& box);
// Refuses a last character that is neither a digit nor the separator (none: digits only).
void refuseAllButDigits(TextBox& box, QChar separator = {});
// Puts the separator before the last character, the caret at the end.
void separateLastCharacter(TextBox& box, QChar separator);
