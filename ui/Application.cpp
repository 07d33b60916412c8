/*
 * Catches a std::exception thrown while an event is delivered, reports it and tells Qt the event
 * was not handled.
 */
#include "ui/Application.h"

#include "ui/EventGuard.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        reportEscapedError(error);
        return false;
    }
}
