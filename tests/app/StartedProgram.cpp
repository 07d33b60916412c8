/*
 * Starts the program for a test and takes it down again. The recorders are installed before the
 * main window is constructed, so its start-up already runs against them; this rests on the order
 * in which the members are declared.
 */
#include "tests/app/StartedProgram.h"

#include <stdexcept>

#include <QAction>
#include <QCoreApplication>
#include <QTest>

#include "app/OLV.h"
#include "customers/CustomerInformation.h"
#include "tests/support/RecordingDialogs.h"
#include "tests/support/RecordingServices.h"
#include "ui/FormRegistry.h"

StartedProgram::StartedProgram(WorkFolder::Contents contents)
    : folder(contents),
      recorder(RecordingServices::install()),
      dialogs(RecordingDialogs::install()),
      main_(std::make_unique<OLV>()) {
    main_->Load();
    main_->activateWindow();
    if (!QTest::qWaitForWindowActive(main_.get())) {
        throw std::runtime_error("the main window did not become active");
    }
}

StartedProgram::~StartedProgram() {
    destroyAllForms();
    main_.reset();
    // destroyAllForms() has flushed the forms' deferred deletions; this second pass catches those
    // that destroying the main window left behind.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

CustomerInformation& StartedProgram::customerForm() const {
    return forms.get<CustomerInformation>();
}

QAction& StartedProgram::menu(const char* name) const {
    return main_->menu(QLatin1String(name));
}

void destroyAllForms() {
    forms.destroyAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
