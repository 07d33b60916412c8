/*
 * Keeps the list of loaded forms in load order and drives each form through building, Form_Load,
 * Form_Unload and destruction. The entries hold QPointers, which turn null when a form is
 * destroyed by another route, and the lookups drop such entries before they search. Destruction
 * goes through the outer window, so an MDI child goes together with its sub-window.
 */
#include "ui/FormRegistry.h"

#include <algorithm>
#include <stdexcept>

#include <QMdiSubWindow>

#include "ui/MainWindow.h"

FormRegistry forms;

Form& FormRegistry::load(std::type_index type, const std::function<Form*()>& create) {
    if (Form* form = find(type)) {
        return *form;
    }
    Form& form = *create();
    try {
        // The form is not in the list yet, so a failed build only has to delete its window.
        form.build();
    } catch (...) {
        delete &form.outerWindow();
        throw;
    }
    // Registered before Form_Load runs, so a get<T>() for the same class inside that handler finds
    // this form instead of creating a second one.
    entries_.push_back({type, &form});
    form.Form_Load();
    // Form_Load may have unloaded the form again.
    if (form.kind() == design::FormKind::MdiChild && isLoaded(form)) {
        form.Show();
    }
    return form;
}

void FormRegistry::unload(Form& form) {
    if (form.isUnloading() || !isLoaded(form)) {
        return;
    }
    // Set before Form_Unload, during which the form still counts as loaded; an unload() from
    // within that handler then returns at once.
    form.markUnloading();
    form.Form_Unload();
    form.Hide();
    forgetDestroyed();
    std::erase_if(entries_, [&form](const Entry& entry) { return entry.form == &form; });
    form.outerWindow().deleteLater();
}

Form* FormRegistry::find(std::type_index type) const {
    forgetDestroyed();
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [type](const Entry& entry) { return entry.type == type; });
    return found == entries_.end() ? nullptr : found->form.data();
}

bool FormRegistry::isLoaded(const Form& form) const {
    forgetDestroyed();
    return std::any_of(entries_.begin(), entries_.end(),
                       [&form](const Entry& entry) { return entry.form == &form; });
}

std::vector<Form*> FormRegistry::loadedForms() const {
    forgetDestroyed();
    std::vector<Form*> result;
    for (const Entry& entry : entries_) {
        result.push_back(entry.form);
    }
    return result;
}

// Ignores case and answers the first match in load order, or null.
Form* FormRegistry::byName(const QString& name) const {
    for (Form* form : loadedForms()) {
        if (form->Name().compare(name, Qt::CaseInsensitive) == 0) {
            return form;
        }
    }
    return nullptr;
}

MainWindow& FormRegistry::mainWindow() const {
    if (!main_) {
        throw std::logic_error("no main window is loaded");
    }
    return *main_;
}

void FormRegistry::destroyAll() {
    const std::vector<Form*> all = loadedForms();
    // Cleared before the deletions, so code that asks the registry while a form is being destroyed
    // finds no forms.
    entries_.clear();
    for (Form* form : all) {
        delete &form->outerWindow();
    }
}

void FormRegistry::forgetDestroyed() const {
    std::erase_if(entries_, [](const Entry& entry) { return entry.form.isNull(); });
}
