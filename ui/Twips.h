#pragma once

// Places and sizes of the forms are in twips: 1440 to the logical inch of the
// screen (15 to a pixel at 96 dpi). Controls keep the twips they were given and
// convert only for display, so what was set reads back unchanged.
namespace twips {

int toPixelsX(int twips);
int toPixelsY(int twips);
int fromPixelsX(int pixels);
int fromPixelsY(int pixels);

}  // namespace twips
