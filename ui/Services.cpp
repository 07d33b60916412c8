/*
 * Holds the one Services object in use and the defaults its implementations inherit. services()
 * creates a QtServices on first use if nothing is installed; installServices destroys the previous
 * object, so references to it must not be kept.
 */
#include "ui/Services.h"

#include <stdexcept>

#include <QFileInfo>

#include "ui/QtServices.h"

namespace {

std::unique_ptr<Services>& installed() {
    static std::unique_ptr<Services> current;
    return current;
}

}  // namespace

Services::~Services() = default;

QString Services::Dir(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && info.isFile() ? info.fileName() : QString();
}

QDateTime Services::FileDateTime(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        throw std::runtime_error(QStringLiteral("File not found: %1").arg(path).toStdString());
    }
    return info.lastModified();
}

double Services::unitInterval(std::mt19937& generator) {
    // Dropping 5 of 32 bits leaves 27, so the largest result is (2^27 - 1) / 2^27, below 1.
    return static_cast<double>(generator() >> 5) / static_cast<double>(1u << 27);
}

Services& services() {
    if (!installed()) {
        installed() = std::make_unique<QtServices>();
    }
    return *installed();
}

void installServices(std::unique_ptr<Services> replacement) {
    installed() = std::move(replacement);
}
