#pragma once

#include <vector>

#include <QRgb>
#include <QString>

// What an item's picture shows: a plain shape, so that each item is recognisable
// at a glance in the small picture box of the order form.
enum class PictureShape { Circle, Square, Triangle, Diamond, Star, Cup, Leaf, Bar };

// One row of the inventory that a new working folder is delivered with.
struct SampleItem {
    int number;
    QString shortDescription;
    QString longDescription;
    int priceCents;
    int numberInStock;
    QString location;
    bool hasPicture;
    PictureShape shape;
    QRgb colour;

    // "items/1012.bmp", relative to the working folder; empty without a picture.
    QString imageFileName() const;
    double unitPrice() const { return priceCents / 100.0; }
};

// The delivered inventory, ordered by item number. The names are chosen so that a
// search for "garden" lists more than six items and one for the number "12"
// several; one item comes without a picture.
const std::vector<SampleItem>& sampleInventory();
