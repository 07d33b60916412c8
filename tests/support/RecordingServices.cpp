/*
 * Stands in for the program's services, keeping each request in public fields for the test to
 * check and answering without a user. Random numbers and settings come from private state that the
 * test fills through seed and setSetting.
 */
#include "tests/support/RecordingServices.h"

#include <QCoreApplication>

RecordingServices& RecordingServices::install() {
    auto recorder = std::make_unique<RecordingServices>();
    RecordingServices& ref = *recorder;
    installServices(std::move(recorder));
    return ref;
}

int RecordingServices::MsgBox(const QString& text, int style, const QString& title) {
    messages.push_back({text, style, title});
    return IDOK;
}

void RecordingServices::Randomize() {
    ++randomizes;
    // Starts the same sequence over, so numbers drawn after each Randomize repeat.
    random_.seed(seed_);
}

double RecordingServices::Rnd() {
    return unitInterval(random_);
}

void RecordingServices::DoEvents() {
    ++doEvents;
    // Pending Qt events really run here, so handlers may be entered before this returns.
    QCoreApplication::processEvents();
}

// Returns to the caller instead of leaving the process, so the code after the call still runs.
void RecordingServices::End(int status) {
    ended = true;
    exitStatus = status;
}

QString RecordingServices::GetSetting(const QString& application, const QString& section,
                                      const QString& key) {
    const auto found = settings_.find({application, section, key});
    // find adds no entry for an unknown key, which reads as a null string.
    return found == settings_.end() ? QString() : found->second;
}

void RecordingServices::setSetting(const QString& application, const QString& section,
                                   const QString& key, const QString& value) {
    settings_[{application, section, key}] = value;
}

void RecordingServices::seed(unsigned value) {
    seed_ = value;
    random_.seed(value);
}
