/*
 * Keeps a control's handlers and runs them when its events occur. handler and keyPressHandler give
 * out slots by reference, refusing events outside the set passed at construction; the firing
 * methods look in those slots later, and an empty one runs nothing. fire and keyPressThenDeliver
 * run handlers guarded, while fireDirect lets exceptions reach its caller.
 */
#include "ui/Control.h"

#include <optional>
#include <stdexcept>

#include <QKeyEvent>

#include "ui/EventGuard.h"
#include "ui/KeyAscii.h"
#include "ui/WaitCursor.h"

Control::Control(std::initializer_list<Event> raised) : raised_(raised) {}

Control::~Control() = default;

std::function<void()>& Control::handler(Event event) {
    // KeyPress is refused here even when raised, because its handler takes the key code and has
    // its own slot.
    if (!raised_.contains(event) || event == Event::KeyPress) {
        throw std::logic_error("this kind of control does not raise that event");
    }
    return handlers_[event];
}

std::function<void(int&)>& Control::keyPressHandler() {
    if (!raised_.contains(Event::KeyPress)) {
        throw std::logic_error("this kind of control does not raise KeyPress");
    }
    return keyPress_;
}

bool Control::applyDesign(const design::Property&) {
    return false;
}

void Control::setDesignCaption(const QString&) {}

void Control::fire(Event event) {
    const auto found = handlers_.find(event);
    // handler() creates an empty entry on first access, and calling an empty function would throw,
    // so both tests are needed.
    if (found != handlers_.end() && found->second) {
        // A copy: the handler may unload the form and with it this control.
        const std::function<void()> run = found->second;
        // What a click starts (a search, a store, a print) may take a while.
        std::optional<WaitCursor> busy;
        if (event == Event::Click || event == Event::DblClick) {
            busy.emplace();
        }
        runGuarded(run);
    }
}

void Control::fireDirect(Event event) {
    const auto found = handlers_.find(event);
    if (found != handlers_.end() && found->second) {
        const std::function<void()> run = found->second;
        run();
    }
}

void Control::keyPressThenDeliver(QKeyEvent* event,
                                  const std::function<void(QKeyEvent*)>& deliver) {
    const int typed = keyAsciiOf(*event);
    int keyAscii = typed;
    // A code of 0 skips KeyPress; keyAscii then still equals typed, so the event is delivered
    // unchanged.
    if (typed != 0 && keyPress_) {
        const std::function<void(int&)> run = keyPress_;
        runGuarded([&] { run(keyAscii); });
    }
    if (keyAscii == typed) {
        deliver(event);
    } else if (keyAscii == 0) {
        // Accepted so that Qt does not pass the cancelled key on to the parent widget.
        event->accept();
    } else {
        deliver(withKeyAscii(*event, keyAscii).get());
    }
}

void Control::focusMoved(const QFocusEvent& event, Event gotOrLost) {
    if (isFocusMoveInsideProgram(event)) {
        fire(gotOrLost);
    }
}
