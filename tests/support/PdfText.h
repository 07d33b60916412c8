#pragma once

#include <QString>

// The text of a PDF file as pdftotext reads it, its layout kept, so that what a printed
// page says can be compared; throws std::runtime_error when the file cannot be read.
QString pdfText(const QString& path);
