#pragma once

#include <QImage>

#include "tools/SampleInventory.h"

// Pictures of a working folder, drawn here rather than shipped. Drawing text needs
// a QGuiApplication.

// Fits inside the order form's item picture box (1140 x 1665 twips).
QImage drawItemPicture(const SampleItem& item);

// Fills the customer form's banner box (3015 x 915 twips).
QImage drawBanner();
