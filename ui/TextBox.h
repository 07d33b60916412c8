#pragma once

#include <functional>

#include <QLineEdit>

#include "ui/ControlWidget.h"
#include "ui/TextControl.h"

// A one-line text box: Change as TextControl says, KeyPress before the key
// reaches the text, MaxLength for what the clerk types or pastes, counting
// characters, so an emoji is never cut in half; assigned text is shown whole.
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

    // 0: no limit. It holds back typing from now on; a longer text in the box stays.
    void setMaxLength(int length);
    // The characters the box may hold after an edit under way: the clerk's edits keep to
    // MaxLength, or to the longer text assigned before them; an assignment has no limit.
    qsizetype charactersAllowed() const;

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
    void writeWidgetText(const QString& text) override;
    void assigned() override { setCursorPosition(0); }

    void editedByClerk(const QString& before) override;

    bool assigning_ = false;
    PasteTyping pasteTyping_;
};
