#pragma once

#include "ui/Dialogs.h"

// The dialogs of the running program: Qt's file dialog, a modal progress dialog, and
// Qt's print preview with its print dialog (where no printer is set up, it prints into
// a PDF file).
class QtDialogs : public Dialogs {
public:
    QString GetSaveFileName(const QString& title, const QString& suggested,
                            const QString& filter) override;
    std::unique_ptr<Progress> ShowProgress(const QString& title, const QString& label) override;
    bool Print(const PrintedDocument& document) override;
};
