#include "ui/PictureBox.h"

#include <stdexcept>

#include <QPixmap>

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
    QPixmap picture;
    if (!picture.load(path)) {
        throw std::runtime_error(
            QStringLiteral("Cannot load the picture %1").arg(path).toStdString());
    }
    setPixmap(picture);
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
