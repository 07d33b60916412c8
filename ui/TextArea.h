#pragma once

#include <QPlainTextEdit>

#include "ui/TextControl.h"

// A multi-line text box (a description); Change as TextControl says.
class TextArea : public QPlainTextEdit, public TextControl {
    Q_OBJECT
public:
    explicit TextArea(QWidget* parent = nullptr);

    void setText(const QString& text) { assign(text); }

    bool applyDesign(const design::Property& property) override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString widgetText() const override { return toPlainText(); }
    void writeWidgetText(const QString& text) override { setPlainText(text); }
};
