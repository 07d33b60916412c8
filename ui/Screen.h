#pragma once

// The screen the forms are shown on, in twips.
class Screen {
public:
    static int Width();
    static int Height();
};
