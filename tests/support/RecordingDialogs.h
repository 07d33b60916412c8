#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

#include "ui/Dialogs.h"

// The dialogs of a test, answering at once: the save dialog records its question and
// answers with saveAs ("" cancels), progress windows record the values they were given
// and press Cancel when told to, and printing writes the document into the PDF file
// printTo instead of showing the preview.
class RecordingDialogs : public Dialogs {
public:
    struct FileQuestion {
        QString title;
        QString suggested;
    };

    // Installs a fresh stand-in as the dialogs in use and returns it.
    static RecordingDialogs& install();

    QString GetSaveFileName(const QString& title, const QString& suggested,
                            const QString& filter) override;
    std::unique_ptr<Progress> ShowProgress(const QString& title, const QString& label) override;
    bool Print(const PrintedDocument& document) override;

    QString saveAs;
    std::vector<FileQuestion> fileQuestions;

    // Runs on every value a progress window is given, e.g. to write to the file meanwhile.
    std::function<void(int done)> onProgress;
    // Cancel is pressed once a progress window has been given this many values; -1: never.
    int cancelAfter = -1;
    int progressWindows = 0;
    std::vector<int> progressValues;

    // Where the next document is printed; "" prints nothing and answers false.
    QString printTo;
    // Runs as each document is printed.
    std::function<void()> onPrint;
    QStringList printedTitles;
};
