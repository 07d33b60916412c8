#include "ui/QtDialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QShortcut>

#include "ui/ModalWindowScope.h"
#include "ui/PrintedDocument.h"
#include "ui/WaitCursor.h"

namespace {

// A short job shows no window at all.
constexpr int kProgressDelayMs = 500;

class QtProgress : public Progress {
public:
    QtProgress(const QString& title, const QString& label)
        : scope_(ModalWindowScope::Shows::Progress),
          dialog_(label, QStringLiteral("Cancel"), 0, 0, QApplication::activeWindow()) {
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
    ModalWindowScope scope_;
    QProgressDialog dialog_;
};

// Qt's print preview with the keys of a dialog that prints: Ctrl+P and Enter print (its
// own Print button has no key), Escape closes it as any dialog's does.
class PrintPreview : public QPrintPreviewDialog {
public:
    PrintPreview(QPrinter* printer, QWidget* parent) : QPrintPreviewDialog(printer, parent) {
        auto* shortcut = new QShortcut(QKeySequence::Print, this);
        connect(shortcut, &QShortcut::activated, this, &PrintPreview::print);
    }

protected:
    // Enter in the page number box still turns the page first, which Qt does on the way.
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            print();
            return;
        }
        QPrintPreviewDialog::keyPressEvent(event);
    }

private:
    // The preview's own Print action, found by the text Qt gives it.
    void print() {
        const QString caption = QCoreApplication::translate("QPrintPreviewDialog", "Print");
        for (QAction* action : findChildren<QAction*>()) {
            if (action->text() == caption) {
                action->trigger();
                return;
            }
        }
    }
};

}  // namespace

QString QtDialogs::GetSaveFileName(const QString& title, const QString& suggested,
                                   const QString& filter) {
    const ModalWindowScope answering;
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
    PrintPreview preview(&printer, QApplication::activeWindow());
    preview.setWindowTitle(document.title());
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&document](QPrinter* target) {
        const WaitCursor drawing;
        document.print(*target);
    });
    const ModalWindowScope answering;
    return preview.exec() == QDialog::Accepted;
}
