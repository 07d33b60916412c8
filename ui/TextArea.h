#pragma once

#include <QPlainTextEdit>

#include "ui/Control.h"

// A multi-line text box (a description). Change follows the same rules as in
// the one-line box: every change, typed or assigned, and none for the same text.
class TextArea : public QPlainTextEdit, public Control {
    Q_OBJECT
public:
    explicit TextArea(QWidget* parent = nullptr);

    QString Text() const { return toPlainText(); }
    void setText(const QString& text);

    bool applyDesign(const design::Property& property) override;
    void setDesignCaption(const QString& caption) override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void textChangedInBox();

    bool assigning_ = false;
    QString last_;
};
