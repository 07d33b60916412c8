#pragma once

#include <QGroupBox>

#include "ui/Control.h"

// A frame with a caption; the controls in it are placed relative to it.
class Frame : public QGroupBox, public Control {
    Q_OBJECT
public:
    explicit Frame(QWidget* parent = nullptr);

    QString Caption() const { return title(); }
    void setCaption(const QString& caption) { setTitle(caption); }

    void setDesignCaption(const QString& caption) override { setTitle(caption); }
};
