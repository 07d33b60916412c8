#pragma once

#include <vector>

class HookLibrary;
class QObject;
class QWidget;

// Serves the outside GUI test tool when its hook library is installed: the
// library check, the spy form's start and the walk that registers every loaded
// form and control with the library.

// Start-up's second step: loads the hidden spy form when the library is there.
void StartTestHook();

// Whether the library is in the system directory; the path found is the one
// the binding loads.
bool HookLibraryPresent();
bool HookLibraryPresentAnsi();
bool HookLibraryPresentWide();

// Registers every loaded form but the spy form, then tells the library the
// walk is finished.
void RegisterAllForms();
// A form (or the main window) with its number of controls, then each control.
void RegisterForm(QWidget& form);
// The controls that control contains, and theirs; stops quietly on any error.
void RegisterConstituents(QObject& control, QWidget& form);

// The loaded forms as the hook counts and walks them: the main window first,
// then the forms in the order they were loaded, the spy form among them.
std::vector<QWidget*> LoadedForms();

// The library the last successful check found, loaded on first use. Throws
// std::runtime_error when no check found one or it cannot be loaded.
HookLibrary& hookLibrary();
