#pragma once

// Places and sizes of the forms are in twips: 1440 to the logical inch of the
// screen (15 to a pixel at 96 dpi). Controls keep the twips they were given and
// convert only for display, so what was set reads back unchanged.
namespace twips {

int toPixelsX(int twips);
int toPixelsY(int twips);
int fromPixelsX(int pixels);
int fromPixelsY(int pixels);

// Where a length inner starts when centred in outer; the halving is done in
// single precision and rounded, as the forms' own arithmetic has always done it.
int centred(int outer, int inner);

}  // namespace twips
