#include "ui/Form.h"

#include <algorithm>
#include <stdexcept>

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QShortcut>

#include "ui/Appearance.h"
#include "ui/Button.h"
#include "ui/EventGuard.h"
#include "ui/FormBuilder.h"
#include "ui/FormRegistry.h"
#include "ui/MainWindow.h"
#include "ui/Twips.h"

namespace {

bool hasFlag(const design::Properties& properties, design::Flag flag) {
    for (const design::Property& property : properties) {
        if (const auto* f = std::get_if<design::Flag>(&property); f && *f == flag) {
            return true;
        }
    }
    return false;
}

// The flags a form row may carry; every one of them changes the window.
bool isFormFlag(const design::Property& property) {
    const auto* flag = std::get_if<design::Flag>(&property);
    return flag && (*flag == design::FixedSingle || *flag == design::FixedDialog ||
                    *flag == design::NoMinMax);
}

bool isInside(const QWidget* widget, const QWidget* container) {
    return widget && (widget == container || container->isAncestorOf(widget));
}

bool canTakeFocus(const QWidget* widget) {
    return widget && widget->isEnabled() && widget->isVisible() &&
           (widget->focusPolicy() & Qt::TabFocus);
}

}  // namespace

Form::Form() = default;

Form::~Form() {
    // A window of its own that is destroyed while shown (the program ends with a dialog
    // open) moves the focus on from ~QWidget, when this is no longer a Form to tell.
    disconnect(qApp, &QApplication::focusChanged, this, &Form::focusChanged);
}

void Form::Form_Load() {}
void Form::Form_Unload() {}
void Form::Form_Deactivate() {}
void Form::Form_LostFocus() {}
void Form::Form_DblClick() {}

void Form::build() {
    const design::FormDesign table = design();
    setObjectName(table.form.name);
    kind_ = table.form.kind;
    setWindowTitle(table.form.caption);
    // The font a control has unless its row names another.
    setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25, false));
    FormBuilder builder(*this, *this);
    builder.build(table.controls);
    data_ = builder.dataControls();
    applyFormProperties(table.form);
    resize(twips::toPixelsX(table.form.width), twips::toPixelsY(table.form.height));
    createWindow(table.form);
    setLeft(table.form.left);
    setTop(table.form.top);
    listenForEnter();
    connect(qApp, &QApplication::focusChanged, this, &Form::focusChanged);
}

void Form::applyFormProperties(const design::FormRow& row) {
    for (const design::Property& property : row.properties) {
        if (const auto* back = std::get_if<design::BackColor>(&property)) {
            applyBackColor(*this, designColor(back->value));
        } else if (!isFormFlag(property)) {
            throw std::logic_error(
                QStringLiteral("%1: a form has no such property").arg(row.name).toStdString());
        }
    }
    fixedSize_ = hasFlag(row.properties, design::FixedSingle) ||
                 hasFlag(row.properties, design::FixedDialog);
}

void Form::createWindow(const design::FormRow& row) {
    Qt::WindowFlags buttons = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (!hasFlag(row.properties, design::NoMinMax)) {
        buttons |= Qt::WindowMinMaxButtonsHint;
    }
    switch (kind_) {
        case design::FormKind::MdiChild: {
            subWindow_ = forms.mainWindow().mdiArea().addSubWindow(this, Qt::SubWindow | buttons);
            subWindow_->installEventFilter(this);
            subWindow_->hide();
            break;
        }
        case design::FormKind::Dialog: {
            // A dialog of the main window stays out of the task bar and above it: no
            // window of the program but the main window is in the task bar.
            setParent(forms.mainWindowOrNull(), Qt::Dialog | buttons);
            create();
            break;
        }
        case design::FormKind::Hidden:
            setParent(forms.mainWindowOrNull(), Qt::Tool);
            break;
    }
    setOuterSize(size() + frameSize());
}

QWidget& Form::outerWindow() const {
    return subWindow_ ? static_cast<QWidget&>(*subWindow_) : const_cast<Form&>(*this);
}

QSize Form::frameSize() const {
    if (subWindow_) {
        const QMargins margins = subWindow_->contentsMargins();
        return {margins.left() + margins.right(), margins.top() + margins.bottom()};
    }
    return borderOf(*this);
}

void Form::setOuterSize(QSize outer) {
    QWidget& window = outerWindow();
    if (!subWindow_) {
        outer -= frameSize();
    }
    if (fixedSize_) {
        window.setFixedSize(outer);
    } else {
        window.resize(outer);
    }
}

void Form::setCaption(const QString& caption) {
    setWindowTitle(caption);
    if (subWindow_) {
        subWindow_->setWindowTitle(caption);
    }
}

bool Form::Visible() const {
    return !outerWindow().isHidden();
}

void Form::Show() {
    QWidget& window = outerWindow();
    keepInView();
    window.show();
    window.raise();
    if (subWindow_) {
        forms.mainWindow().mdiArea().setActiveSubWindow(subWindow_);
    } else {
        activateWindow();
    }
}

// The given place stands wherever the form fits; a form larger than the area keeps its
// top left corner, and with it the title bar, in sight.
void Form::keepInView() {
    const QRect area = viewArea();
    if (area.isEmpty()) {
        return;
    }
    QWidget& window = outerWindow();
    const QRect frame = window.frameGeometry();
    const auto inRange = [](int at, int size, int first, int room) {
        return std::max(first, std::min(at, first + room - size));
    };
    const QPoint inView(inRange(frame.x(), frame.width(), area.x(), area.width()),
                        inRange(frame.y(), frame.height(), area.y(), area.height()));
    if (inView != frame.topLeft()) {
        window.move(inView);
    }
}

// An MDI child must stay inside the main window's client area, a window of its own on
// the main window's screen.
QRect Form::viewArea() const {
    MainWindow* main = forms.mainWindowOrNull();
    if (subWindow_ && main) {
        return main->mdiArea().viewport()->rect();
    }
    if (kind_ == design::FormKind::Dialog && main && main->screen()) {
        return main->screen()->availableGeometry();
    }
    return {};
}

void Form::Hide() {
    const bool heldFocus = holdsFocus();
    outerWindow().hide();
    if (MainWindow* main = forms.mainWindowOrNull(); heldFocus && main) {
        main->focusFrontForm();
    }
}

bool Form::holdsFocus() const {
    return isInside(QApplication::focusWidget(), &outerWindow());
}

void Form::takeFocus() {
    if (QWidget* left = focusWidget(); canTakeFocus(left) && isAncestorOf(left)) {
        left->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && canTakeFocus(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    setFocus(Qt::OtherFocusReason);
}

void Form::ZOrder() {
    outerWindow().raise();
}

void Form::Unload() {
    forms.unload(*this);
}

DataControl& Form::data(const QString& name) const {
    return namedIn(data_, Name(), "data control", name);
}

Form* Form::of(const QObject* object) {
    for (QObject* o = const_cast<QObject*>(object); o; o = o->parent()) {
        if (auto* form = qobject_cast<Form*>(o)) {
            return form;
        }
    }
    return nullptr;
}

void Form::listenForEnter() {
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(key), this);
        enter->setContext(Qt::WidgetWithChildrenShortcut);
        connect(enter, &QShortcut::activated, this,
                [this] { runGuarded([this] { clickDefaultButton(); }); });
    }
}

void Form::clickDefaultButton() {
    // A button that has the focus takes Enter itself, as on any dialog.
    auto* focused = qobject_cast<Button*>(QApplication::focusWidget());
    if (focused && Form::of(focused) == this) {
        focused->click();
        return;
    }
    for (Button* button : findChildren<Button*>()) {
        if (button->Default()) {
            if (button->isEnabled()) {
                button->click();
            }
            return;
        }
    }
}

void Form::focusChanged(QWidget* old, QWidget* now) {
    if (unloading_ || !now || !isInside(old, this) || isInside(now, this)) {
        return;
    }
    runGuarded([this] { Form_LostFocus(); });
}

void Form::closeEvent(QCloseEvent* event) {
    // The close box of a form of its own unloads it.
    if (!subWindow_ && !unloading_ && forms.isLoaded(*this)) {
        event->ignore();
        runGuarded([this] { Unload(); });
        return;
    }
    QWidget::closeEvent(event);
}

void Form::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !subWindow_ && !isActiveWindow() &&
        !unloading_ && isVisible()) {
        runGuarded([this] { Form_Deactivate(); });
    }
}

void Form::mouseDoubleClickEvent(QMouseEvent* event) {
    QWidget::mouseDoubleClickEvent(event);
    runGuarded([this] { Form_DblClick(); });
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
    // The close box of an MDI child unloads it. The type is tested first: while the
    // sub-window is being destroyed it is no longer a QMdiSubWindow to compare with.
    if (event->type() == QEvent::Close && watched == subWindow_ && !unloading_) {
        event->ignore();
        runGuarded([this] { Unload(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
