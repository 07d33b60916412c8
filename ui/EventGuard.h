#pragma once

#include <exception>
#include <functional>

// Runs a form's handler for an event that came from Qt (a click, a key, a timer
// tick). An exception must not unwind through Qt's event delivery, so one that
// escapes the handler is reported in a message box and the event ends there.
void runGuarded(const std::function<void()>& handler);

// The message box for an error that escaped a handler.
void reportEscapedError(const std::exception& error);
