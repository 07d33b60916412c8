#include "ui/PictureBox.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPixmap>

namespace {

// A picture box shows a picture at its own size; one beyond these is no picture for it,
// and reading or decoding it would only cost the clerk time and memory.
constexpr qint64 kLargestFile = 32 * 1024 * 1024;  // bytes
constexpr qint64 kLargestPicture = 4096 * 4096;    // pixels

[[noreturn]] void refuse(const QString& path, const QString& why) {
    throw std::runtime_error(
        QStringLiteral("Cannot load the picture %1: %2").arg(path, why).toStdString());
}

// The picture file's bytes, once it is known to be a regular file of a sane size: a named
// pipe or a device in its place would make a plain open or read wait for ever. Opened
// without waiting and checked by what was opened, so nothing can be swapped in between.
QByteArray pictureFileBytes(const QString& path) {
    if (path.startsWith(QLatin1Char(':'))) {  // built into the program
        QFile resource(path);
        if (!resource.open(QIODevice::ReadOnly)) {
            refuse(path, resource.errorString());
        }
        return resource.readAll();
    }
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        refuse(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        refuse(path, file.errorString());
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        refuse(path, QStringLiteral("it is not a regular file"));
    }
    if (status.st_size > kLargestFile) {
        refuse(path, QStringLiteral("the file is larger than %1 MiB").arg(kLargestFile >> 20));
    }
    // It may grow while it is read; no more than the limit is taken.
    const QByteArray bytes = file.read(kLargestFile + 1);
    if (bytes.size() > kLargestFile) {
        refuse(path, QStringLiteral("the file is larger than %1 MiB").arg(kLargestFile >> 20));
    }
    return bytes;
}

// Decoded only when its header gives a size within the limit.
QImage decodedPicture(const QString& path, QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kLargestPicture) {
        refuse(path, QStringLiteral("%1 by %2 pixels is too large a picture")
                         .arg(QString::number(size.width()), QString::number(size.height())));
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        refuse(path, reader.errorString());
    }
    return image;
}

}  // namespace

PictureBox::PictureBox(QWidget* parent) : QLabel(parent), Control({}) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

void PictureBox::setPicture(const QString& path) {
    if (path.isEmpty()) {
        clear();
        path_.clear();
        return;
    }
    setPixmap(QPixmap::fromImage(decodedPicture(path, pictureFileBytes(path))));
    path_ = path;
}

bool PictureBox::hasPicture() const {
    return !pixmap().isNull();
}

bool PictureBox::applyDesign(const design::Property& property) {
    if (const auto* picture = std::get_if<design::Picture>(&property)) {
        setPicture(picture->path);
        return true;
    }
    const auto* flag = std::get_if<design::Flag>(&property);
    if (flag && *flag == design::Flag::NoBorder) {
        setFrameStyle(QFrame::NoFrame);
        return true;
    }
    return false;
}
