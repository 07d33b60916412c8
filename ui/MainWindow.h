#pragma once

#include <map>

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>

#include "ui/DesignTable.h"
#include "ui/WindowPlacement.h"

class DataControl;
class Form;
class QAction;
class QMdiArea;

// The main window: the MDI parent of the task forms, with the menu and the
// data controls of its table. Forms reach the program's shared members through
// MainForm; the look-ups by design name are for tests and outside tools.
class MainWindow : public QMainWindow, public WindowPlacement {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    // The window's own row (its kind is not read), its data controls and its menu.
    virtual design::FormDesign design() = 0;
    virtual void Form_Load();
    virtual void Form_Unload();

    // Builds the window from design(), makes it the registry's main window and
    // runs Form_Load.
    void Load();

    DataControl& data(const QString& name) const;
    // A menu item by name; for a menu of the menu bar, the action that opens it.
    QAction& menu(const QString& name) const;
    QMdiArea& mdiArea() const { return *area_; }

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    bool Visible() const { return !isHidden(); }
    void Show();

    // Makes the task form in front the active one, with the keyboard where the clerk left
    // it in that form: a form that goes must not take the clerk's next keys with it.
    void focusFrontForm();

    QWidget& outerWindow() const override { return const_cast<MainWindow&>(*this); }

protected:
    // Closing the main window unloads the task forms, then the window itself.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu(const std::vector<design::MenuRow>& rows);
    void subWindowActivated(QMdiSubWindow* now);
    void setOuterSize(QSize outer) override { resize(outer - borderOf(*this)); }

    QMdiArea* area_ = nullptr;
    QPointer<QMdiSubWindow> active_;
    std::map<QString, DataControl*> data_;
    std::map<QString, QAction*> menu_;
};
