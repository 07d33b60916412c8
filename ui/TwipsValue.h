#pragma once

// One place or size of a window in twips. It keeps the twips it was set to
// beside the pixels they gave, so the value reads back exactly as it was set
// until the window is moved or sized by other means.
class TwipsValue {
public:
    void set(int twips, int pixels);
    int read(int currentPixels, int (*fromPixels)(int)) const;

private:
    bool set_ = false;
    int twips_ = 0;
    int pixels_ = 0;
};
