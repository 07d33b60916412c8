#pragma once

#include <QLabel>

#include "ui/Control.h"

// The company banner built into the program (a picture box's design picture).
inline const QString kBuiltInBanner = QStringLiteral(":/ui/images/banner.png");

// A picture box: shows a picture at its own size from the top left corner.
class PictureBox : public QLabel, public Control {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The path the picture came from ("" when there is none).
    QString Picture() const { return path_; }
    // Loads the picture file at path ("" clears the box). Throws
    // std::runtime_error naming the file when it cannot be read as a picture,
    // is no regular file, or is too large a file or picture; the box then keeps
    // the picture it had.
    void setPicture(const QString& path);
    bool hasPicture() const;

    bool applyDesign(const design::Property& property) override;

private:
    QString path_;
};
