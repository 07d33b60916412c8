#pragma once

#include <QLabel>

#include "ui/Control.h"

// A caption on a form; an access key in it ("&Name") moves to the control after it.
class Label : public QLabel, public Control {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }

    bool applyDesign(const design::Property& property) override;
    void setDesignCaption(const QString& caption) override { setText(caption); }
};
