#pragma once

// What the desktop knows the program by: its name, which X11 also gives its windows as
// their class ("olv", as the desktop entry's StartupWMClass says). No display name is
// set: the platform would add it to the title of every window, message boxes included,
// which carry exactly their given titles.
void identifyProgram();
