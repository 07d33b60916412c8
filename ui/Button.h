#pragma once

#include <QPushButton>

#include "ui/Control.h"

// A command button. Click runs on a real click, on its access key and, for
// the form's default button, on Enter anywhere in the form. A focused button that
// is disabled hands the focus to the form's first enabled text box.
class Button : public QPushButton, public Control {
    Q_OBJECT
public:
    explicit Button(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }

    bool Default() const { return default_; }
    // Making one button the default clears the others of its form.
    void setDefault(bool isDefault);

    bool applyDesign(const design::Property& property) override;
    void setDesignCaption(const QString& caption) override { setText(caption); }

protected:
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool default_ = false;
};
