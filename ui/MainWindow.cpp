/*
 * Builds the main window from the design table a subclass supplies, then follows which task form
 * is active in its MDI area. Load sets the window up, enters it in the shared registry, forms, and
 * then runs Form_Load. Later, a change of active subwindow queues Form_Deactivate for the form
 * left behind, and closing unloads the loaded forms before the window's own Form_Unload. Menu
 * handlers, Form_Deactivate and the unload steps run through runGuarded.
 */
#include "ui/MainWindow.h"

#include <algorithm>
#include <stdexcept>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include "ui/AccessKeys.h"
#include "ui/Appearance.h"
#include "ui/EventGuard.h"
#include "ui/Form.h"
#include "ui/FormBuilder.h"
#include "ui/FormRegistry.h"
#include "ui/Twips.h"
#include "ui/WaitCursor.h"

MainWindow::MainWindow() : area_(new QMdiArea(this)) {
    setCentralWidget(area_);
    new AccessKeys(*this, *menuBar());
    // Task forms sit at their design places, some reaching past the small main
    // window's edge: scroll bars let the clerk reach every part of them.
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(area_, &QMdiArea::subWindowActivated, this, &MainWindow::subWindowActivated);
}

MainWindow::~MainWindow() {
    // If another main window has been registered since, its entry has to stay.
    if (forms.mainWindowOrNull() == this) {
        forms.setMainWindow(nullptr);
    }
}

void MainWindow::Form_Load() {}
void MainWindow::Form_Unload() {}

void MainWindow::Load() {
    // design() is pure virtual, so Load can run only once the subclass is constructed, not from
    // MainWindow's constructor.
    const design::FormDesign table = design();
    setObjectName(table.form.name);
    setWindowTitle(table.form.caption);
    for (const design::Property& property : table.form.properties) {
        const auto* back = std::get_if<design::BackColor>(&property);
        if (!back) {
            throw std::logic_error(QStringLiteral("%1: the main window has only a back colour")
                                       .arg(table.form.name)
                                       .toStdString());
        }
        area_->setBackground(designColor(back->value));
    }
    FormBuilder builder(*this, *this);
    builder.build(table.controls);
    data_ = builder.dataControls();
    buildMenu(table.menu);
    resize(twips::toPixelsX(table.form.width), twips::toPixelsY(table.form.height));
    // With its platform window made, the border is known (where the platform
    // knows it before the window is shown), so Width and Height take it in.
    create();
    setLeft(table.form.left);
    setTop(table.form.top);
    // Registered before Form_Load runs, so that code in it already finds this window in forms.
    forms.setMainWindow(this);
    Form_Load();
}

void MainWindow::buildMenu(const std::vector<design::MenuRow>& rows) {
    // Holds the menus made so far. A row's parent menu has to come before it in the table, or
    // menus.at throws std::out_of_range.
    std::map<QString, QMenu*> menus;
    for (const design::MenuRow& row : rows) {
        // A row becomes a menu when some row names it in under, else a plain item: with rows File
        // and Exit, Exit under File, File opens a menu and Exit is an action in it.
        const bool opensMenu = std::any_of(rows.begin(), rows.end(), [&row](const auto& other) {
            return other.under == row.name;
        });
        QAction* action = nullptr;
        if (opensMenu) {
            QMenu* menu = row.under.isEmpty() ? menuBar()->addMenu(row.caption)
                                              : menus.at(row.under)->addMenu(row.caption);
            menu->setObjectName(row.name);
            menus[row.name] = menu;
            action = menu->menuAction();
        } else {
            action = row.under.isEmpty() ? menuBar()->addAction(row.caption)
                                         : menus.at(row.under)->addAction(row.caption);
            action->setObjectName(row.name);
        }
        action->setEnabled(row.enabled);
        for (const design::Handler& handler : row.handlers) {
            if (handler.event != Event::Click) {
                throw std::logic_error(QStringLiteral("%1: a menu item raises only Click")
                                           .arg(row.name)
                                           .toStdString());
            }
            // The handler is copied into the lambda because the design table is local to Load and
            // gone by the time of a click.
            connect(action, &QAction::triggered, this, [this, run = handler.run] {
                const WaitCursor busy;
                runGuarded([this, &run] { run(*this); });
            });
        }
        menu_[row.name] = action;
        if (row.member) {
            *row.member = action;
        }
    }
}

DataControl& MainWindow::data(const QString& name) const {
    return namedIn(data_, objectName(), "data control", name);
}

QAction& MainWindow::menu(const QString& name) const {
    return namedIn(menu_, objectName(), "menu item", name);
}

void MainWindow::Show() {
    show();
    raise();
    activateWindow();
}

void MainWindow::focusFrontForm() {
    // This order ends with the window activated last, so the search runs from the back and takes
    // the first one not hidden.
    const QList<QMdiSubWindow*> history = area_->subWindowList(QMdiArea::ActivationHistoryOrder);
    const auto front =
        std::find_if(history.rbegin(), history.rend(),
                     [](const QMdiSubWindow* window) { return !window->isHidden(); });
    if (front == history.rend()) {
        setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!isActiveWindow()) {
        activateWindow();
    }
    area_->setActiveSubWindow(*front);
    Form* form = Form::of((*front)->widget());
    QWidget* focus = QApplication::focusWidget();
    // Focus already inside the front window stays where it is; takeFocus is for when it is
    // elsewhere or nowhere.
    if (form && !(focus && (*front)->isAncestorOf(focus))) {
        form->takeFocus();
    }
}

void MainWindow::subWindowActivated(QMdiSubWindow* now) {
    // The QPointer is null once its window is destroyed, and then there is nothing to deactivate.
    // When now is null, no subwindow is active any more, and the previous form is still told.
    QPointer<QMdiSubWindow> previous = active_;
    active_ = now;
    if (!previous || previous == now) {
        return;
    }
    // Queued: Qt raises the newly active window after telling of it, and a
    // Deactivate handler that brings its form back to the front must come later.
    QPointer<Form> form = Form::of(previous->widget());
    // By the time the queued call runs the form may be gone, unloading or no longer loaded, hence
    // the checks inside it.
    QMetaObject::invokeMethod(
        this,
        [form] {
            if (form && !form->isUnloading() && forms.isLoaded(*form)) {
                runGuarded([&form] { form->Form_Deactivate(); });
            }
        },
        Qt::QueuedConnection);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    const std::vector<Form*> loaded = forms.loadedForms();
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
        QPointer<Form> form = *it;
        if (form) {
            runGuarded([&form] { form->Unload(); });
        }
    }
    runGuarded([this] { Form_Unload(); });
    event->accept();
}
