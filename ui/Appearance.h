#pragma once

#include <cstdint>

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

// Colours of the design tables: 0x00BBGGRR, or 0x800000nn for the system colour nn.
QColor designColor(std::uint32_t value);

// The design fonts by name: "MS Sans Serif" becomes a sans-serif font of this
// machine, "Times New Roman" a serif one; sizes are points.
QFont designFont(const QString& name, double points, bool bold);

// Back and fore colours go to the palette role the widget paints with.
void applyBackColor(QWidget& widget, const QColor& color);
void applyForeColor(QWidget& widget, const QColor& color);
