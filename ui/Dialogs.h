#pragma once

#include <memory>

#include <QString>

class PrintedDocument;

// A window that shows how far a long job has come and offers Cancel, until it goes.
class Progress {
public:
    virtual ~Progress();
    virtual void setMaximum(int steps) = 0;
    virtual void setValue(int done) = 0;
    // Whether the clerk has pressed Cancel.
    virtual bool wasCanceled() = 0;
};

// The standard dialogs the forms ask the clerk through: a file name to write, the progress
// of a long job, printing a document. The program installs the Qt ones; tests install
// stand-ins that answer at once, so that no test waits on a modal window.
class Dialogs {
public:
    virtual ~Dialogs();

    // A file name to write to, starting from suggested; "" when the clerk cancels. The
    // dialog asks before a file of that name is replaced.
    virtual QString GetSaveFileName(const QString& title, const QString& suggested,
                                    const QString& filter) = 0;
    // A progress window with Cancel, shown while the returned object lives; it may wait a
    // moment before it shows, so that a short job shows nothing.
    virtual std::unique_ptr<Progress> ShowProgress(const QString& title, const QString& label) = 0;
    // Shows the document as it will print and lets the clerk print it, on a printer or
    // into a PDF file; true when it was printed.
    virtual bool Print(const PrintedDocument& document) = 0;
};

// The dialogs in use; the Qt ones until others are installed.
Dialogs& dialogs();
// Replaces the dialogs in use (tests install a stand-in).
void installDialogs(std::unique_ptr<Dialogs> replacement);
