#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <set>

#include <QString>

class QFocusEvent;
class QKeyEvent;

#include "ui/DesignTable.h"

// What every control of a form has beside its widget: the handlers of its
// events and the design properties particular to its kind.
class Control {
public:
    virtual ~Control();

    // The handler run for an event; throws std::logic_error for an event this
    // kind of control never raises (a table binding it is wrong).
    std::function<void()>& handler(Event event);
    std::function<void(int& keyAscii)>& keyPressHandler();

    // Applies a design property of the kind; false when the kind has none such.
    virtual bool applyDesign(const design::Property& property);
    // The caption column of the table: caption, or the initial text.
    virtual void setDesignCaption(const QString& caption);

protected:
    explicit Control(std::initializer_list<Event> raised);

    // For events that come from Qt (the clerk): an escaping error is reported.
    void fire(Event event);
    // For events that code causes (assigning a text): runs in the caller's frame.
    void fireDirect(Event event);
    // A key from Qt: KeyPress runs first and may cancel the key (0) or type
    // another character; deliver passes what is left on to the widget.
    void keyPressThenDeliver(QKeyEvent* event, const std::function<void(QKeyEvent*)>& deliver);
    // GotFocus or LostFocus for a focus move inside the program.
    void focusMoved(const QFocusEvent& event, Event gotOrLost);

private:
    std::set<Event> raised_;
    std::map<Event, std::function<void()>> handlers_;
    std::function<void(int&)> keyPress_;
};
