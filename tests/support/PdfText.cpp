/*
 * Runs the pdftotext program on a PDF and builds patterns that find table rows in the text it
 * returns.
 */
#include "tests/support/PdfText.h"

#include <stdexcept>

#include <QProcess>

QString pdfText(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                               QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    // The wait also fails when the program could not be started, so a missing pdftotext ends in
    // this exception too.
    if (!reader.waitForFinished(30000) || reader.exitStatus() != QProcess::NormalExit ||
        reader.exitCode() != 0) {
        throw std::runtime_error(
            QStringLiteral("pdftotext could not read %1 (poppler-utils installed?): %2")
                .arg(path, QString::fromLocal8Bit(reader.readAllStandardError()))
                .toStdString());
    }
    return QString::fromUtf8(reader.readAllStandardOutput());
}

QRegularExpression printedRow(const QStringList& cells) {
    QStringList quoted;
    for (const QString& cell : cells) {
        // Escaped, "3.50" becomes "3\.50" and does not match "3x50".
        quoted << QRegularExpression::escape(cell);
    }
    // The multiline option lets ^ and $ match at each line of the page instead of only at the ends
    // of the whole text.
    return QRegularExpression(
        QStringLiteral("^\\s*") + quoted.join(QStringLiteral("\\s+")) + QStringLiteral("\\s*$"),
        QRegularExpression::MultilineOption);
}
