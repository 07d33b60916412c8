#pragma once

#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

#include <QObject>
#include <QString>
#include <QWidget>

class DataControl;
class QAction;
class Timer;

// The events a control or menu item raises; forms bind their handlers by event.
enum class Event { Change, Click, DblClick, GotFocus, LostFocus, KeyPress, Timer };

// A form's controls are declared once, as a table that reads like the form's
// design: name, kind, caption, place and size in twips, properties, frame. The
// runtime builds the widgets from it and stores them in the form's members.
namespace design {

struct BackColor {
    std::uint32_t value;  // 0x00BBGGRR, or 0x800000nn for a system colour
};
struct ForeColor {
    std::uint32_t value;
};
struct Font {
    QString name;
    double points;
    bool bold = false;
};
struct MaxLength {
    int length;  // 0: no limit
};
struct Interval {
    int milliseconds;
};
struct RecordSource {
    QString source;
};
struct Picture {
    QString path;
};
enum class Align { Left, Right, Centre };
enum class Flag {
    Disabled,
    Invisible,
    Default,         // the form's default button
    NoBorder,        // text and picture boxes
    MultiLine,       // text boxes
    VerticalScroll,  // multi-line text boxes
    ButtonAtRight,   // option buttons
    Exclusive,       // data controls
    ReadOnly,        // data controls
    FixedSingle,     // form border; forms are sizable otherwise
    FixedDialog,
    NoMinMax,  // no minimise or maximise button
};

// A handler of the form (or main window) for one event of a control.
struct Handler {
    Event event;
    std::function<void(QObject& owner)> run;
    std::function<void(QObject& owner, int& keyAscii)> runKey;
};

// A kind-specific step the table cannot say otherwise (a grid's rows and columns).
struct Setup {
    std::function<void(QObject& control)> apply;
};

using Property = std::variant<BackColor, ForeColor, Font, MaxLength, Interval, RecordSource,
                              Picture, Align, Flag, Handler, Setup>;
using Properties = std::vector<Property>;

inline constexpr Flag Disabled = Flag::Disabled;
inline constexpr Flag Invisible = Flag::Invisible;
inline constexpr Flag Default = Flag::Default;
inline constexpr Flag NoBorder = Flag::NoBorder;
inline constexpr Flag MultiLine = Flag::MultiLine;
inline constexpr Flag VerticalScroll = Flag::VerticalScroll;
inline constexpr Flag ButtonAtRight = Flag::ButtonAtRight;
inline constexpr Flag Exclusive = Flag::Exclusive;
inline constexpr Flag ReadOnly = Flag::ReadOnly;
inline constexpr Flag FixedSingle = Flag::FixedSingle;
inline constexpr Flag FixedDialog = Flag::FixedDialog;
inline constexpr Flag NoMinMax = Flag::NoMinMax;
inline constexpr Align LeftAligned = Align::Left;
inline constexpr Align RightAligned = Align::Right;
inline constexpr Align Centred = Align::Centre;

// Handlers named after their event: on::Change(&CustomerInformation::tf_city_Change).
namespace on {

template <class Owner>
Handler plain(Event event, void (Owner::*handler)()) {
    return {event, [handler](QObject& owner) { (static_cast<Owner&>(owner).*handler)(); }, {}};
}
template <class Owner>
Handler Change(void (Owner::*handler)()) {
    return plain(Event::Change, handler);
}
template <class Owner>
Handler Click(void (Owner::*handler)()) {
    return plain(Event::Click, handler);
}
template <class Owner>
Handler DblClick(void (Owner::*handler)()) {
    return plain(Event::DblClick, handler);
}
template <class Owner>
Handler GotFocus(void (Owner::*handler)()) {
    return plain(Event::GotFocus, handler);
}
template <class Owner>
Handler LostFocus(void (Owner::*handler)()) {
    return plain(Event::LostFocus, handler);
}
template <class Owner>
Handler Timer(void (Owner::*handler)()) {
    return plain(Event::Timer, handler);
}
template <class Owner>
Handler KeyPress(void (Owner::*handler)(int& keyAscii)) {
    return {Event::KeyPress, {}, [handler](QObject& owner, int& keyAscii) {
                (static_cast<Owner&>(owner).*handler)(keyAscii);
            }};
}

}  // namespace on

// One row of a control table.
struct ControlRow {
    QString name;
    // Creates the control under parent and stores it in the form's member.
    std::function<QObject*(QWidget* parent)> create;
    DataControl* data = nullptr;  // set instead of create for a data control
    QString caption;              // caption, or the initial text of a text or combo box
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    Properties properties;
    QString frame;  // name of the frame it sits in; empty for the form itself
};

enum class FormKind {
    MdiChild,  // shown inside the main window as soon as it is loaded
    Dialog,    // a window of its own, shown by Show
    Hidden,    // loaded, never shown
};

// The form's own row. Width and height are the inside of its border, the
// space its controls are laid out in.
struct FormRow {
    QString name;
    FormKind kind = FormKind::MdiChild;
    QString caption;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    Properties properties;
};

// One item of a main menu; under is the name of its menu, empty for the menu bar.
struct MenuRow {
    QString name;
    QString caption;
    QString under;
    bool enabled = true;
    std::vector<Handler> handlers = {};  // on::Click or nothing
    QAction** member = nullptr;          // the main window's member the item is stored in
};

struct FormDesign {
    FormRow form;
    std::vector<ControlRow> controls = {};
    std::vector<MenuRow> menu = {};  // main window only
};

// The rows, one function per kind. The member's type fixes the widget class.
template <class Control>
ControlRow control(Control*& member, const char* name, const QString& caption, int left, int top,
                   int width, int height, Properties properties = {}, const char* frame = "") {
    return {QString::fromLatin1(name),
            [&member](QWidget* parent) { return member = new Control(parent); },
            nullptr,
            caption,
            left,
            top,
            width,
            height,
            std::move(properties),
            QString::fromLatin1(frame)};
}

ControlRow dataControl(DataControl& member, const char* name, const QString& caption, int left,
                       int top, int width, int height, Properties properties = {});
ControlRow timer(::Timer*& member, const char* name, Properties properties = {});

}  // namespace design
