#pragma once

#include <QComboBox>

#include "ui/Control.h"

// A combo box with editable text and a drop-down list. Change runs once per
// edit of the text (typed, chosen or assigned; none for the same text), Click on
// a choice from the list, KeyPress before the key reaches the text.
class ComboBox : public QComboBox, public Control {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    QString Text() const { return currentText(); }
    void setText(const QString& text);

    // Adds to the list; the text stays as it is.
    void AddItem(const QString& item);
    QString List(int index) const { return itemText(index); }
    int ListCount() const { return count(); }

    void setDesignCaption(const QString& caption) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void textEditedInBox();

    bool assigning_ = false;
    QString last_;
};
