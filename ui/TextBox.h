#pragma once

#include <functional>

#include <QLineEdit>

#include "ui/ControlWidget.h"
#include "ui/TextControl.h"

// A one-line text box: Change as TextControl says, KeyPress before the key
// reaches the text, MaxLength for typed and assigned text alike, counting
// characters, so an emoji is never cut in half.
class TextBox : public ControlWidget<QLineEdit, TextControl> {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    // Like an assignment to the text: the caret goes to the start.
    void setText(const QString& text) { assign(text); }

    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);

    void setMaxLength(int length);  // 0: no limit

    // Types keys one by one between the text before the caret and the text after it, as
    // the box's Change handler would take them; both are left as typing leaves them.
    using PasteTyping =
        std::function<void(QString& beforeCaret, QString& afterCaret, QStringView keys)>;
    // With it, whatever the clerk puts in at once (a paste, a drop, an input method's
    // word) is typed key by key, and Change runs once, for the text typing gave.
    void setPasteTyping(PasteTyping typing) { pasteTyping_ = std::move(typing); }

    bool applyDesign(const design::Property& property) override;

private:
    QString widgetText() const override { return text(); }
    void writeWidgetText(const QString& text) override { QLineEdit::setText(text); }
    void assigned() override { setCursorPosition(0); }
    void editedByClerk(const QString& before) override;

    PasteTyping pasteTyping_;
};
