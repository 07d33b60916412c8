#pragma once

#include <ostream>

#include <QString>

// Texts in failure messages as the clerk reads them, not as bytes: as values compared and
// in the notes after a check.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline std::ostream& operator<<(std::ostream& out, const QString& text) {
    return out << text.toStdString();
}
