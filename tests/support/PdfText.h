#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The text of a PDF file as pdftotext reads it, its layout kept, so that what a printed
// page says can be compared; throws std::runtime_error when the file cannot be read.
QString pdfText(const QString& path);

// A row of a printed table in that text: the cells in order, with only blanks between them.
QRegularExpression printedRow(const QStringList& cells);
