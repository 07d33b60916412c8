#pragma once

#include <functional>
#include <vector>

#include <QChar>
#include <QString>

#include "ui/DesignTable.h"

class TextBox;

// The filters of boxes that take digits in groups as they are typed (a phone number, a
// zip code, a card number, an expiry date). Each looks only at the text's length and its
// last character, as a box's Change handler sees them after each key.
struct DigitGroups {
    QChar separator;              // none: digits only
    std::vector<int> separateAt;  // lengths at which the separator goes in before the last
                                  // character, unless the clerk typed it there
    int refuseAt = 0;             // the length whose last character is taken out again
    // A separator typed after a group's first digit fills the group with a leading 0
    // ("1/" becomes "01/"); a pasted separator is then typed as a key too. Without it,
    // pasted separators are left out and the box puts in its own, by the digits.
    bool padsFirstGroup = false;
};

// From the box's Change handler: corrects what was just typed or assigned, with a beep
// when a character is taken out again. A text that takes several corrections gets them
// all at once (one assignment, one beep), so a long assigned text is no chain of Changes.
void filterTyping(TextBox& box, const DigitGroups& groups);

// What typing the keys one by one at the caret would leave: the text before the caret
// and after it, corrected after each key as filterTyping would. True when a key or a
// character was taken out again.
bool typeKeys(const DigitGroups& groups, QString& beforeCaret, QString& afterCaret,
              QStringView keys);

// A design property of a filtered box: a paste (or anything the clerk puts in at once)
// is taken as typed key by key, with one beep when anything was left out.
design::Setup pastesTyped(std::function<const DigitGroups&()> groups);
design::Setup pastesTyped(const DigitGroups& groups);
