#pragma once

// What the desktop knows the program by: its name, which X11 also gives its windows as
// their class ("olv", as the desktop entry's StartupWMClass says).
void identifyProgram();
