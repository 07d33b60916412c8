#pragma once

#include <map>

#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "ui/DesignTable.h"
#include "ui/FormBuilder.h"
#include "ui/WindowPlacement.h"

class DataControl;

// A form of the program: its controls come from its design table, its
// handlers are public methods, and it is loaded, shown and unloaded through
// the registry (forms.get<T>(), Unload). Places and sizes are twips; Left,
// Top, Width and Height are those of the window with its border.
class Form : public QWidget, public WindowPlacement {
    Q_OBJECT
public:
    Form();
    ~Form() override;

    // The form's design: its own row and its controls.
    virtual design::FormDesign design() = 0;

    virtual void Form_Load();
    virtual void Form_Unload();
    // Another form of the main window (or another window) became the active one.
    virtual void Form_Deactivate();
    // The focus left the form's controls for a control outside the form.
    virtual void Form_LostFocus();
    virtual void Form_DblClick();

    QString Name() const { return objectName(); }
    design::FormKind kind() const { return kind_; }

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& caption);

    bool Visible() const;
    // Makes the form visible and active (an MDI child is visible once loaded). A form whose
    // place would put part of it out of sight moves just enough to be seen whole.
    void Show();
    // Hides the form; the keyboard it held goes to the task form in front.
    void Hide();
    // Brings the form in front of the others.
    void ZOrder();
    // Runs Form_Unload, hides the form and takes it out of the registry; the
    // object is destroyed once the running handler has returned.
    void Unload();

    // The window the form is shown in: its MDI sub-window, or the form itself.
    QWidget& outerWindow() const override;
    QMdiSubWindow* subWindow() const { return subWindow_; }

    // A control or data control of the table by its design name; throws
    // std::logic_error for a name the table lacks or a control of another kind.
    template <class W>
    W& controlNamed(const QString& name) const {
        W* control = findChild<W*>(name, Qt::FindChildrenRecursively);
        if (!control) {
            noSuchName(Name(), "control", name);
        }
        return *control;
    }
    DataControl& data(const QString& name) const;

    // The form a widget belongs to, or null.
    static Form* of(const QObject* object);

    // Gives the keyboard to the control the clerk left in the form, or, when that one
    // can no longer take it, to the form's first control that can.
    void takeFocus();

    // Builds the form from design(); the registry does this once per load.
    void build();
    // Called by the registry while unloading.
    void markUnloading() { unloading_ = true; }
    bool isUnloading() const { return unloading_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyFormProperties(const design::FormRow& row);
    void createWindow(const design::FormRow& row);
    void listenForEnter();
    void clickDefaultButton();
    void focusChanged(QWidget* old, QWidget* now);
    bool holdsFocus() const;
    void keepInView();
    QRect viewArea() const;
    QSize frameSize() const;
    void setOuterSize(QSize outer) override;

    design::FormKind kind_ = design::FormKind::MdiChild;
    bool fixedSize_ = false;
    bool unloading_ = false;
    QPointer<QMdiSubWindow> subWindow_;
    std::map<QString, DataControl*> data_;
};
