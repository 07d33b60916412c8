#pragma once

#include <map>
#include <vector>

#include <QString>

#include "ui/DesignTable.h"

class Control;
class DataControl;
class QObject;
class QWidget;

// Builds the controls of a table under a form (or the main window): creates
// each widget in its frame at its twips, names it, applies its properties,
// binds its handlers to the owner and points labels at the control after them.
class FormBuilder {
public:
    FormBuilder(QWidget& root, QObject& owner);

    // Throws std::logic_error on a table fault (an unknown frame, a property or
    // event the kind of control does not have).
    void build(const std::vector<design::ControlRow>& rows);

    const std::map<QString, DataControl*>& dataControls() const { return data_; }

private:
    QWidget& containerOf(const design::ControlRow& row) const;
    void buildDataControl(const design::ControlRow& row);
    void apply(QObject& object, const QString& name, const design::Property& property);
    void bind(Control& control, const design::Handler& handler);
    void pointLabelsAtNextControl(const std::vector<QObject*>& built) const;

    QWidget& root_;
    QObject& owner_;
    std::map<QString, QWidget*> frames_;
    std::map<QString, DataControl*> data_;
};

// Code asked for a name its table does not hold: a fault of that code.
[[noreturn]] void noSuchName(const QString& owner, const char* kind, const QString& name);

// What owner's table built under that name; throws std::logic_error for a name it lacks.
template <class T>
T& namedIn(const std::map<QString, T*>& built, const QString& owner, const char* kind,
           const QString& name) {
    const auto found = built.find(name);
    if (found == built.end()) {
        noSuchName(owner, kind, name);
    }
    return *found->second;
}
