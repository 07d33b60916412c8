/*
 * Turns key events into character codes and back, and tells focus moves within the program from
 * window activation and popups.
 */
#include "ui/KeyAscii.h"

#include <QFocusEvent>
#include <QKeyEvent>

int keyAsciiOf(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty()) {
        return 0;
    }
    return text.at(0).unicode();
}

std::unique_ptr<QKeyEvent> withKeyAscii(const QKeyEvent& event, int keyAscii) {
    const QString text(QChar(static_cast<char16_t>(keyAscii)));
    // Qt's key codes for A to Z equal the capital letters, so 'a' (97) gives key 65; characters
    // such as punctuation keep the original key.
    const int key = text.at(0).isLetterOrNumber() ? text.at(0).toUpper().unicode() : event.key();
    return std::make_unique<QKeyEvent>(event.type(), key, event.modifiers(), text,
                                       event.isAutoRepeat(), static_cast<quint16>(event.count()));
}

bool isFocusMoveInsideProgram(const QFocusEvent& event) {
    return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}
