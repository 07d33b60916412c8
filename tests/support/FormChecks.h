#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Checks of a form's layout that hold for every form.

// The access keys (the letter after '&') that more than one caption of the window's
// buttons, option buttons, frames, labels and menu bar uses, with those captions, as
// "L: Print Pick &List, &Lines".
QStringList accessKeyClashes(const QWidget& window);

// The captions of the window (a form, or a menu bar) whose access key is key.
QStringList captionsWithAccessKey(const QWidget& window, QChar key);

// The visible controls beside this one (same parent) that cover any of its area.
QStringList controlsOverlapping(const QWidget& control);
