#pragma once

#include <ostream>

#include <QString>

// Texts in failure messages as the clerk reads them, not as bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
