#pragma once

#include <initializer_list>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

#include "ui/Control.h"

// A Qt widget joined to its control part (Control, or TextControl for the text
// controls): the keys and focus moves Qt delivers to the widget go through the
// control's KeyPress, GotFocus and LostFocus.
template <class Widget, class Part = Control>
class ControlWidget : public Widget, public Part {
protected:
    ControlWidget(QWidget* parent, std::initializer_list<Event> raised)
        : Widget(parent), Part(raised) {}

    void keyPressEvent(QKeyEvent* event) override {
        this->keyPressThenDeliver(event, [this](QKeyEvent* key) { Widget::keyPressEvent(key); });
    }
    void focusInEvent(QFocusEvent* event) override {
        Widget::focusInEvent(event);
        this->focusMoved(*event, Event::GotFocus);
    }
    void focusOutEvent(QFocusEvent* event) override {
        Widget::focusOutEvent(event);
        this->focusMoved(*event, Event::LostFocus);
    }
};
