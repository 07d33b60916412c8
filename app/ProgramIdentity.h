#pragma once

#include <QIcon>

// What the desktop knows the program by: its name, which X11 also gives its windows as
// their class ("olv", as the desktop entry's StartupWMClass says), and its icon, for a
// window that has no parent to take it from. No display name is
// set: the platform would add it to the title of every window, message boxes included,
// which carry exactly their given titles.
void identifyProgram();

// The program's icon, as the package installs it for the desktop entry: built in, at
// every size the package has.
QIcon programIcon();
