#pragma once

#include <memory>

#include "tests/support/WorkFolder.h"

class CustomerInformation;
class OLV;
class QAction;
class RecordingDialogs;
class RecordingServices;

// The program as the clerk starts it, in a fresh working folder: recording
// services and dialogs, the main window loaded (its start-up sequence has run), shown and
// active. Everything it made is destroyed with it, before the folder goes.
class StartedProgram {
public:
    explicit StartedProgram(WorkFolder::Contents contents = WorkFolder::Inventory);
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    OLV& main() const { return *main_; }
    // The customer form, loaded if it is not.
    CustomerInformation& customerForm() const;
    QAction& menu(const char* name) const;

    WorkFolder folder;
    RecordingServices& recorder;
    RecordingDialogs& dialogs;

private:
    std::unique_ptr<OLV> main_;
};

// Destroys every form and main window of a test now, deferred deletions included.
void destroyAllForms();
