/*
 * Joins QPlainTextEdit to TextControl, which reads and writes the text through the two private
 * overrides; assigning the text already shown does nothing, so no Change follows.
 */
#pragma once

#include <QPlainTextEdit>

#include "ui/ControlWidget.h"
#include "ui/TextControl.h"

// A multi-line text box (a description); Change as TextControl says.
class TextArea : public ControlWidget<QPlainTextEdit, TextControl> {
    Q_OBJECT
public:
    explicit TextArea(QWidget* parent = nullptr);

    void setText(const QString& text) { assign(text); }

    bool applyDesign(const design::Property& property) override;

private:
    QString widgetText() const override { return toPlainText(); }
    void writeWidgetText(const QString& text) override { setPlainText(text); }
};
