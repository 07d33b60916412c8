#pragma once

#include <QComboBox>

#include "ui/ControlWidget.h"
#include "ui/TextControl.h"

// A combo box with editable text and a drop-down list. Change runs once per
// edit of the text (typed, chosen or assigned) as TextControl says, Click on a
// choice from the list, KeyPress before the key reaches the text.
class ComboBox : public ControlWidget<QComboBox, TextControl> {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    void setText(const QString& text) { assign(text); }

    // Adds to the list; the text stays as it is.
    void AddItem(const QString& item);
    QString List(int index) const { return itemText(index); }
    int ListCount() const { return count(); }

private:
    QString widgetText() const override { return currentText(); }
    void writeWidgetText(const QString& text) override { setEditText(text); }
};
