#pragma once

#include <memory>

class QFocusEvent;
class QKeyEvent;

// The character code a key press gives a KeyPress handler, or 0 for a key that
// types no character (arrows, function keys, bare modifiers).
int keyAsciiOf(const QKeyEvent& event);

// A key event that types keyAscii instead of the original character.
std::unique_ptr<QKeyEvent> withKeyAscii(const QKeyEvent& event, int keyAscii);

// GotFocus and LostFocus follow focus moves inside the program, not the
// activation of another program's window or a menu opening.
bool isFocusMoveInsideProgram(const QFocusEvent& event);
