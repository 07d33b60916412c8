/*
 * Sets up a temporary sample folder as the process's current folder and undoes that at the end.
 * The current folder is shared by the whole process, so nested objects must go in reverse order.
 */
#include "tests/support/WorkFolder.h"

#include <stdexcept>

#include <QDir>

#include "tools/SampleFolder.h"

WorkFolder::WorkFolder(Contents contents) : previous_(QDir::currentPath()) {
    if (!dir_.isValid()) {
        throw std::runtime_error("cannot make a temporary working folder: " +
                                 dir_.errorString().toStdString());
    }
    // Filled before the change of folder: if this throws, the current folder is still the old one.
    makeSampleFolder(dir_.path(), false, contents == Demo);
    if (!QDir::setCurrent(dir_.path())) {
        throw std::runtime_error("cannot change into " + dir_.path().toStdString());
    }
}

WorkFolder::~WorkFolder() {
    // Leaves the folder before dir_, destroyed after this body, removes it.
    QDir::setCurrent(previous_);
}

QString WorkFolder::path() const {
    return dir_.path();
}

QString WorkFolder::filePath(const QString& name) const {
    return QDir(dir_.path()).filePath(name);
}
