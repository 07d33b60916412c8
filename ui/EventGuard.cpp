/*
 * Stops a std::exception that leaves a handler and shows its text in an error box.
 */
#include "ui/EventGuard.h"

#include <QString>

#include "data/DbError.h"
#include "ui/Services.h"

void runGuarded(const std::function<void()>& handler) {
    if (!handler) {
        return;
    }
    try {
        handler();
    } catch (const std::exception& error) {
        reportEscapedError(error);
    }
}

void reportEscapedError(const std::exception& error) {
    const auto* dbError = dynamic_cast<const DbError*>(&error);
    // Errors other than DbError give only what(), whose bytes are read as UTF-8.
    const QString text = dbError ? dbError->message() : QString::fromUtf8(error.what());
    services().MsgBox(text, MB_ICONERROR, QString());
}
