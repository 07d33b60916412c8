#pragma once

#include <QRadioButton>

#include "ui/Control.h"

// An option button. The option buttons of one container form one group:
// selecting one clears the others; code may also clear the selected one.
class OptionButton : public QRadioButton, public Control {
    Q_OBJECT
public:
    explicit OptionButton(QWidget* parent = nullptr);

    bool Value() const { return isChecked(); }
    void setValue(bool selected);

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }

    bool applyDesign(const design::Property& property) override;
    void setDesignCaption(const QString& caption) override { setText(caption); }
};
