/*
 * Returns the stored twips whenever the pixels match, even after moving away and back; otherwise
 * converts.
 */
#include "ui/TwipsValue.h"

void TwipsValue::set(int twips, int pixels) {
    set_ = true;
    twips_ = twips;
    pixels_ = pixels;
}

int TwipsValue::read(int currentPixels, int (*fromPixels)(int)) const {
    return set_ && currentPixels == pixels_ ? twips_ : fromPixels(currentPixels);
}
