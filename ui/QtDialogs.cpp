#include "ui/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QRegularExpression>

#include "ui/PrintedDocument.h"

namespace {

// A short job shows no window at all.
constexpr int kProgressDelayMs = 500;

class QtProgress : public Progress {
public:
    QtProgress(const QString& title, const QString& label)
        : dialog_(label, QStringLiteral("Cancel"), 0, 0, QApplication::activeWindow()) {
        dialog_.setWindowTitle(title);
        // Nothing else may touch the file while it is being copied.
        dialog_.setWindowModality(Qt::ApplicationModal);
        dialog_.setMinimumDuration(kProgressDelayMs);
        dialog_.setAutoReset(false);
        dialog_.setValue(0);
    }
    void setMaximum(int steps) override { dialog_.setMaximum(steps); }
    void setValue(int done) override { dialog_.setValue(done); }
    bool wasCanceled() override { return dialog_.wasCanceled(); }

private:
    QProgressDialog dialog_;
};

}  // namespace

QString QtDialogs::GetSaveFileName(const QString& title, const QString& suggested,
                                   const QString& filter) {
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggested, filter);
}

std::unique_ptr<Progress> QtDialogs::ShowProgress(const QString& title, const QString& label) {
    return std::make_unique<QtProgress>(title, label);
}

bool QtDialogs::Print(const PrintedDocument& document) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document.title());
    // Printed to a file, it lands in the working folder, beside the order file.
    QString name = document.fileName();
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    printer.setOutputFileName(QDir::current().filePath(name + QStringLiteral(".pdf")));
    printer.setOutputFormat(QPrinter::NativeFormat);
    QPrintPreviewDialog preview(&printer, QApplication::activeWindow());
    preview.setWindowTitle(document.title());
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [&document](QPrinter* target) { document.print(*target); });
    return preview.exec() == QDialog::Accepted;
}
