#pragma once

#include <QLineEdit>

#include "ui/Control.h"

// A one-line text box. Change runs on every change of the text, typed or
// assigned, before the assignment returns, and not when the text stays the
// same; KeyPress runs before the key reaches the text; MaxLength cuts typed and
// assigned text alike, counting characters, so an emoji is never cut in half.
class TextBox : public QLineEdit, public Control {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    QString Text() const { return text(); }
    // Like an assignment to the text: the caret goes to the start.
    void setText(const QString& text);

    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);

    int MaxLength() const;  // 0: no limit
    void setMaxLength(int length);

    bool applyDesign(const design::Property& property) override;
    void setDesignCaption(const QString& caption) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void textChangedInBox();

    bool assigning_ = false;
    QString last_;
    int limit_ = 0;  // characters; 0 for none
};
