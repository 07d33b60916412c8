#pragma once

#include <functional>
#include <typeindex>
#include <vector>

#include <QPointer>

#include "ui/Form.h"

class MainWindow;

// The loaded forms: each form exists at most once and is reached by its class.
// get<T>() loads a form that is not loaded (its table is built, Form_Load runs,
// an MDI child then shows); loaded<T>() never loads. Unloading takes a form out
// at once and destroys it later, so a handler may unload its own form.
class FormRegistry {
public:
    template <class T>
    T& get() {
        return static_cast<T&>(load(typeid(T), [] { return new T; }));
    }
    template <class T>
    T* loaded() const {
        return static_cast<T*>(find(typeid(T)));
    }
    template <class T>
    void unload() {
        if (T* form = loaded<T>()) {
            unload(*form);
        }
    }
    void unload(Form& form);

    bool isLoaded(const Form& form) const;
    // The loaded forms in the order they were loaded (the main window not among them).
    std::vector<Form*> loadedForms() const;
    Form* byName(const QString& name) const;

    MainWindow& mainWindow() const;  // throws std::logic_error when there is none
    MainWindow* mainWindowOrNull() const { return main_; }
    void setMainWindow(MainWindow* main) { main_ = main; }

    // Destroys every loaded form now, without Unload handlers (tests, program end).
    void destroyAll();

private:
    struct Entry {
        std::type_index type;
        QPointer<Form> form;
    };

    Form& load(std::type_index type, const std::function<Form*()>& create);
    Form* find(std::type_index type) const;
    void forgetDestroyed() const;

    mutable std::vector<Entry> entries_;
    QPointer<MainWindow> main_;
};

// The registry of the program.
extern FormRegistry forms;
