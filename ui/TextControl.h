#pragma once

#include <functional>
#include <initializer_list>

#include <QString>

#include "ui/Control.h"

// What a text box, a combo box and a multi-line box share: the rule of when
// their Change runs. It runs on every change of the text, typed or assigned,
// and never when the text stays the same. An assignment raises it before it
// returns, in the caller's frame, so a Change handler that assigns again runs to
// its end before the outer run goes on. MaxLength (0: none) counts characters,
// not UTF-16 units, and limits only what the clerk types or pastes: what code
// assigns is shown whole.
class TextControl : public Control {
public:
    QString Text() const { return widgetText(); }
    int MaxLength() const { return maxLength_; }

    void setDesignCaption(const QString& caption) override;

protected:
    explicit TextControl(std::initializer_list<Event> raised);

    // An assignment by code.
    void assign(const QString& text);
    // Connected to the widget's signal that its text changed.
    void widgetTextChanged();
    // Runs a change of the widget's text that is no edit of it (an item added to
    // a list); no Change runs for it.
    void changeWithoutEvent(const std::function<void()>& change);
    void storeMaxLength(int length) { maxLength_ = length > 0 ? length : 0; }
    // The text as it stood before the edit under way.
    const QString& lastText() const { return last_; }

private:
    virtual QString widgetText() const = 0;
    // Puts the text in the widget as it stands.
    virtual void writeWidgetText(const QString& text) = 0;
    // Runs after an assignment has put its text in, before Change.
    virtual void assigned() {}
    // Runs after the clerk has changed the text from before, before Change; the control
    // may put another text in its place, without an event.
    virtual void editedByClerk(const QString& before) { Q_UNUSED(before); }

    bool changing_ = false;
    QString last_;
    int maxLength_ = 0;
};
