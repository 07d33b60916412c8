/*
 * Answers the program's dialogs from fields a test sets beforehand and writes down what was asked.
 * Progress windows report back to the RecordingDialogs that made them, so their values gather in
 * one list, while each window counts its own towards cancelling. The installed object must outlive
 * those windows.
 */
#include "tests/support/RecordingDialogs.h"

#include <QFileInfo>
#include <QPrinter>

#include "ui/PrintedDocument.h"

namespace {

class RecordingProgress : public Progress {
public:
    explicit RecordingProgress(RecordingDialogs& owner) : owner_(owner) {}
    void setMaximum(int) override {}
    void setValue(int done) override {
        owner_.progressValues.push_back(done);
        ++values_;
        if (owner_.onProgress) {
            owner_.onProgress(done);
        }
    }
    // With cancelAfter 2 this turns true after the second setValue; with 0 it is true from the
    // start.
    bool wasCanceled() override { return owner_.cancelAfter >= 0 && values_ >= owner_.cancelAfter; }

private:
    RecordingDialogs& owner_;
    int values_ = 0;
};

}  // namespace

RecordingDialogs& RecordingDialogs::install() {
    auto dialogs = std::make_unique<RecordingDialogs>();
    // Taken before the move, which leaves the pointer null; the object itself stays where it is.
    RecordingDialogs& ref = *dialogs;
    installDialogs(std::move(dialogs));
    return ref;
}

QString RecordingDialogs::GetSaveFileName(const QString& title, const QString& suggested,
                                          const QString&) {
    fileQuestions.push_back({title, suggested});
    return saveAs;
}

std::unique_ptr<Progress> RecordingDialogs::ShowProgress(const QString&, const QString&) {
    ++progressWindows;
    return std::make_unique<RecordingProgress>(*this);
}

bool RecordingDialogs::Print(const PrintedDocument& document) {
    printedTitles << document.title();
    // Runs before printTo is looked at, so the callback can still change it.
    if (onPrint) {
        onPrint();
    }
    if (printTo.isEmpty()) {
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printTo);
    document.print(printer);
    // A file that was not written has size 0 and counts as not printed.
    return QFileInfo(printTo).size() > 0;
}
