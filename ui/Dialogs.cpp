/*
 * Holds the one Dialogs object in use, making the Qt one on first demand.
 */
#include "ui/Dialogs.h"

#include "ui/QtDialogs.h"

namespace {

std::unique_ptr<Dialogs>& installed() {
    static std::unique_ptr<Dialogs> current;
    return current;
}

}  // namespace

Progress::~Progress() = default;

Dialogs::~Dialogs() = default;

Dialogs& dialogs() {
    if (!installed()) {
        installed() = std::make_unique<QtDialogs>();
    }
    return *installed();
}

void installDialogs(std::unique_ptr<Dialogs> replacement) {
    // The previous object is destroyed here, ending references to it.
    installed() = std::move(replacement);
}
