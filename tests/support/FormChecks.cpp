/*
 * Collects the captions and positions of a window's controls and returns offenders as lists of
 * strings, empty when there are none. Both access-key checks draw on the same caption collector
 * and the same key parser, so they agree on what counts as a key. The overlap check works on
 * widget geometry alone and needs a shown window.
 */
#include "tests/support/FormChecks.h"

#include <map>

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>

namespace {

// The letter after a single '&'; none when the caption has no access key.
QChar accessKey(const QString& caption) {
    // Stops one short of the end, as a trailing '&' has no letter after it.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (caption[i + 1] != QLatin1Char('&')) {
                return caption[i + 1].toUpper();
            }
            // Skips the second half of "&&", which shows as a plain '&': "Save && &Exit" gives E.
            ++i;
        }
    }
    return {};
}

QStringList captionsOf(const QWidget& window) {
    QStringList captions;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        captions << button->text();
    }
    for (const QGroupBox* frame : window.findChildren<QGroupBox*>()) {
        captions << frame->title();
    }
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        captions << label->text();
    }
    // findChildren looks only below the window, so a menu bar passed as the window itself is added
    // by hand.
    QList<const QMenuBar*> bars = window.findChildren<const QMenuBar*>();
    if (const auto* bar = qobject_cast<const QMenuBar*>(&window)) {
        bars << bar;
    }
    for (const QMenuBar* bar : bars) {
        for (const QAction* menu : bar->actions()) {
            captions << menu->text();
        }
    }
    return captions;
}

}  // namespace

QStringList accessKeyClashes(const QWidget& window) {
    // Two controls with the same caption add it twice and so count as a clash.
    std::map<QChar, QStringList> users;
    for (const QString& caption : captionsOf(window)) {
        if (const QChar key = accessKey(caption); !key.isNull()) {
            users[key] << caption;
        }
    }
    QStringList clashes;
    for (const auto& [key, captions] : users) {
        if (captions.size() > 1) {
            clashes << QStringLiteral("%1: %2").arg(key).arg(captions.join(QStringLiteral(", ")));
        }
    }
    return clashes;
}

QStringList captionsWithAccessKey(const QWidget& window, QChar key) {
    QStringList users;
    for (const QString& caption : captionsOf(window)) {
        // accessKey returns upper case, so 'l' and 'L' ask for the same key.
        if (accessKey(caption) == key.toUpper()) {
            users << caption;
        }
    }
    return users;
}

QStringList controlsOverlapping(const QWidget& control) {
    QStringList names;
    const QWidget* parent = control.parentWidget();
    if (!parent) {
        return names;
    }
    for (const QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // isVisible is false until the window is shown. Both rectangles are in the parent's
        // coordinates; edges that merely meet do not intersect.
        if (other != &control && other->isVisible() &&
            other->geometry().intersects(control.geometry())) {
            names << other->objectName();
        }
    }
    return names;
}
