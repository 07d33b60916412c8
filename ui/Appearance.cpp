#include "ui/Appearance.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPalette>
#include <QStringList>
#include <QWidget>

namespace {

constexpr std::uint32_t kSystemColorFlag = 0x80000000u;

// The classic values of the system colours the forms name.
QColor systemColor(std::uint32_t index) {
    switch (index) {
        case 5:  // window
            return QColor(255, 255, 255);
        case 8:   // window text
        case 18:  // button text
            return QColor(0, 0, 0);
        case 12:  // application workspace
            return QColor(128, 128, 128);
        case 15:  // button face
            return QColor(192, 192, 192);
        default:
            return QGuiApplication::palette().color(QPalette::Window);
    }
}

// Fonts with the widths of the design's fonts come first, so captions fit
// the twips they were laid out in. Qt lists some families with their foundry
// ("Nimbus Sans [urw]").
QString firstInstalled(const QStringList& families, QFont::StyleHint hint) {
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : families) {
        for (const QString& candidate : installed) {
            if (candidate.compare(family, Qt::CaseInsensitive) == 0 ||
                candidate.startsWith(family + QLatin1String(" ["), Qt::CaseInsensitive)) {
                return candidate;
            }
        }
    }
    QFont fallback;
    fallback.setStyleHint(hint);
    return fallback.defaultFamily();
}

bool isSerif(const QString& name) {
    return name.contains(QLatin1String("Times"), Qt::CaseInsensitive) ||
           (name.contains(QLatin1String("Serif"), Qt::CaseInsensitive) &&
            !name.contains(QLatin1String("Sans"), Qt::CaseInsensitive));
}

bool isTextEntry(const QWidget& widget) {
    return qobject_cast<const QLineEdit*>(&widget) ||
           qobject_cast<const QAbstractScrollArea*>(&widget) ||
           qobject_cast<const QComboBox*>(&widget);
}

}  // namespace

QColor designColor(std::uint32_t value) {
    if (value & kSystemColorFlag) {
        return systemColor(value & 0xFFu);
    }
    return QColor(value & 0xFFu, (value >> 8) & 0xFFu, (value >> 16) & 0xFFu);
}

QFont designFont(const QString& name, double points, bool bold) {
    static const QString serif = firstInstalled(
        {"Liberation Serif", "Nimbus Roman", "Times New Roman", "Times", "DejaVu Serif"},
        QFont::Serif);
    static const QString sans = firstInstalled(
        {"Liberation Sans", "Nimbus Sans", "Arial", "Helvetica", "DejaVu Sans"}, QFont::SansSerif);
    QFont font(isSerif(name) ? serif : sans);
    font.setStyleHint(isSerif(name) ? QFont::Serif : QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    // DejaVu, the one family every machine has, runs a tenth wider than the
    // design's fonts: narrowed, the captions keep to their widths.
    if (font.family().startsWith(QLatin1String("DejaVu"))) {
        font.setStretch(QFont::SemiCondensed);
    }
    return font;
}

void applyBackColor(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    if (isTextEntry(widget)) {
        palette.setColor(QPalette::Base, color);
    } else if (qobject_cast<const QAbstractButton*>(&widget)) {
        palette.setColor(QPalette::Button, color);
        palette.setColor(QPalette::Window, color);
    } else {
        palette.setColor(QPalette::Window, color);
        widget.setAutoFillBackground(true);
    }
    widget.setPalette(palette);
}

void applyForeColor(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(isTextEntry(widget) ? QPalette::Text : QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget.setPalette(palette);
}
