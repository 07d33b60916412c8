/*
 * Turns the rows of a design table into live controls in a single pass in table order, then links
 * labels in a second pass. A row that carries a data control creates nothing: its object already
 * exists and is only filled in and recorded by name. The other rows are created inside their frame
 * or the root, named and placed before their properties are applied. Frames are remembered as they
 * are built, so a frame must stand before the controls inside it. Handlers are bound to the owner,
 * and a table fault ends the build with a std::logic_error that names the row.
 */
#include "ui/FormBuilder.h"

#include <stdexcept>

#include <QWidget>

#include "data/DataControl.h"
#include "ui/Appearance.h"
#include "ui/Control.h"
#include "ui/Frame.h"
#include "ui/Label.h"
#include "ui/Twips.h"

namespace {

[[noreturn]] void tableFault(const QString& name, const char* what) {
    throw std::logic_error(QStringLiteral("%1: %2").arg(name, QLatin1String(what)).toStdString());
}

}  // namespace

void noSuchName(const QString& owner, const char* kind, const QString& name) {
    throw std::logic_error(
        QStringLiteral("%1 has no %2 %3").arg(owner, QLatin1String(kind), name).toStdString());
}

FormBuilder::FormBuilder(QWidget& root, QObject& owner) : root_(root), owner_(owner) {}

void FormBuilder::build(const std::vector<design::ControlRow>& rows) {
    std::vector<QObject*> built;
    for (const design::ControlRow& row : rows) {
        if (row.data) {
            buildDataControl(row);
            continue;
        }
        // The container is looked up before anything is created, so a row with a bad frame name
        // leaves no object of its own behind.
        QObject* object = row.create(&containerOf(row));
        object->setObjectName(row.name);
        if (auto* widget = qobject_cast<QWidget*>(object)) {
            widget->setGeometry(twips::toPixelsX(row.left), twips::toPixelsY(row.top),
                                twips::toPixelsX(row.width), twips::toPixelsY(row.height));
        }
        if (auto* frame = qobject_cast<Frame*>(object)) {
            frames_[row.name] = frame;
        }
        // Control is a second base class beside the Qt one, as in Frame, so dynamic_cast is needed
        // to cross over to it. An empty caption leaves the control as it was created.
        if (auto* control = dynamic_cast<Control*>(object); control && !row.caption.isEmpty()) {
            control->setDesignCaption(row.caption);
        }
        for (const design::Property& property : row.properties) {
            apply(*object, row.name, property);
        }
        built.push_back(object);
    }
    // This has to wait until the loop is done, because a label's target comes after it in the
    // table.
    pointLabelsAtNextControl(built);
}

// An empty frame name means the root. The map holds just the frames built so far, so a frame
// further down the table fails the same way as a name that is no frame.
QWidget& FormBuilder::containerOf(const design::ControlRow& row) const {
    if (row.frame.isEmpty()) {
        return root_;
    }
    const auto found = frames_.find(row.frame);
    if (found == frames_.end()) {
        tableFault(row.name, "its frame comes later in the table or is not a frame");
    }
    return *found->second;
}

// Copies the row's name and settings into the existing data control and accepts just a record
// source and the Exclusive and ReadOnly flags. The builder keeps a plain pointer, so the data
// control must outlive the users of dataControls().
void FormBuilder::buildDataControl(const design::ControlRow& row) {
    DataControl& data = *row.data;
    data.Name = row.name;
    for (const design::Property& property : row.properties) {
        if (const auto* source = std::get_if<design::RecordSource>(&property)) {
            data.RecordSource = source->source;
        } else if (std::get_if<design::Flag>(&property) &&
                   std::get<design::Flag>(property) == design::Flag::Exclusive) {
            data.Exclusive = true;
        } else if (std::get_if<design::Flag>(&property) &&
                   std::get<design::Flag>(property) == design::Flag::ReadOnly) {
            data.ReadOnly = true;
        } else {
            tableFault(row.name, "a data control has no such property");
        }
    }
    data_[row.name] = &data;
}

// Sorts a property by who can carry it out: handlers and setups first, then what any widget can
// do, and last the control's own applyDesign(). A flag other than Disabled and Invisible drops
// through to applyDesign(), and so do colours and fonts on an object that is not a widget. What
// nobody accepts is a table fault.
void FormBuilder::apply(QObject& object, const QString& name, const design::Property& property) {
    auto* widget = qobject_cast<QWidget*>(&object);
    auto* control = dynamic_cast<Control*>(&object);
    if (const auto* handler = std::get_if<design::Handler>(&property)) {
        if (!control) {
            tableFault(name, "raises no events");
        }
        // A std::logic_error out of bind() does not tell which row was at fault, so it is replaced
        // by one with the row's name.
        try {
            bind(*control, *handler);
        } catch (const std::logic_error&) {
            tableFault(name, "does not raise that event");
        }
        return;
    }
    if (const auto* setup = std::get_if<design::Setup>(&property)) {
        setup->apply(object);
        return;
    }
    if (widget) {
        if (const auto* back = std::get_if<design::BackColor>(&property)) {
            applyBackColor(*widget, designColor(back->value));
            return;
        }
        if (const auto* fore = std::get_if<design::ForeColor>(&property)) {
            applyForeColor(*widget, designColor(fore->value));
            return;
        }
        if (const auto* font = std::get_if<design::Font>(&property)) {
            widget->setFont(designFont(font->name, font->points, font->bold));
            return;
        }
        if (const auto* flag = std::get_if<design::Flag>(&property)) {
            if (*flag == design::Flag::Disabled) {
                widget->setEnabled(false);
                return;
            }
            if (*flag == design::Flag::Invisible) {
                widget->hide();
                return;
            }
        }
    }
    if (!control || !control->applyDesign(property)) {
        tableFault(name, "this kind of control has no such property");
    }
}

// The lambdas capture the owner's address and their own copy of the function, not this builder or
// the table row, so they go on working after both are gone. The owner itself must live as long as
// the control can raise events.
void FormBuilder::bind(Control& control, const design::Handler& handler) {
    QObject* owner = &owner_;
    if (handler.event == Event::KeyPress) {
        // The key code is passed by reference, so the handler can change it for the control.
        control.keyPressHandler() = [owner, run = handler.runKey](int& keyAscii) {
            run(*owner, keyAscii);
        };
    } else {
        control.handler(handler.event) = [owner, run = handler.run] { run(*owner); };
    }
}

// Gives each label the first later widget that accepts focus, looking straight across frame
// borders. For the rows label, frame, text box the search from i = 0 skips the frame at j = 1,
// since a plain group box takes no focus, and picks the text box at j = 2. A label with no such
// widget after it gets no buddy.
void FormBuilder::pointLabelsAtNextControl(const std::vector<QObject*>& built) const {
    // Written as i + 1 < size because size() - 1 would wrap round to a huge number for an empty
    // table.
    for (std::size_t i = 0; i + 1 < built.size(); ++i) {
        auto* label = qobject_cast<Label*>(built[i]);
        if (!label) {
            continue;
        }
        for (std::size_t j = i + 1; j < built.size(); ++j) {
            auto* next = qobject_cast<QWidget*>(built[j]);
            if (next && next->focusPolicy() != Qt::NoFocus) {
                label->setBuddy(next);
                break;
            }
        }
    }
}
