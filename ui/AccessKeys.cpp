#include "ui/AccessKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include "ui/Button.h"
#include "ui/Form.h"

namespace {

constexpr Qt::KeyboardModifiers kChordModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// The key as an access key would be written: Alt and a letter or digit.
QKeySequence accessKeyOf(const QKeyEvent& key) {
    if ((key.modifiers() & kChordModifiers) != Qt::AltModifier || key.key() < Qt::Key_0 ||
        key.key() > Qt::Key_Z) {
        return {};
    }
    return QKeySequence(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(key.key())));
}

bool takesKeys(const QWidget& control, const QWidget& form) {
    return control.isEnabled() && control.isVisibleTo(&form);
}

// The control of the form that the access key presses: a button or option button of that
// caption, or the control a label of that caption points at; null when none has it.
QWidget* controlWithAccessKey(const Form& form, const QKeySequence& key) {
    for (QWidget* control : form.findChildren<QWidget*>()) {
        if (!takesKeys(*control, form)) {
            continue;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            if (QKeySequence::mnemonic(button->text()) == key) {
                return button;
            }
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            QWidget* buddy = label->buddy();
            if (buddy && takesKeys(*buddy, form) && QKeySequence::mnemonic(label->text()) == key) {
                return buddy;
            }
        }
    }
    return nullptr;
}

// What the access key does to the control when no menu shares it.
void press(QWidget& control) {
    if (auto* button = qobject_cast<Button*>(&control)) {
        button->click();
    } else if (auto* other = qobject_cast<QAbstractButton*>(&control)) {
        other->setFocus(Qt::ShortcutFocusReason);
        other->click();
    } else {
        control.setFocus(Qt::ShortcutFocusReason);
    }
}

}  // namespace

AccessKeys::AccessKeys(QWidget& window, QMenuBar& menuBar) : QObject(&window), menuBar_(menuBar) {
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), &window);
    connect(f10, &QShortcut::activated, this, &AccessKeys::openFirstMenu);
    qApp->installEventFilter(this);
}

bool AccessKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) {
        return false;
    }
    auto& key = static_cast<QKeyEvent&>(*event);
    if (event->type() == QEvent::KeyPress && key.key() == Qt::Key_Escape &&
        key.modifiers() == Qt::NoModifier && isMenuOfTheBar(watched)) {
        leaveMenu(static_cast<QMenu&>(*watched));
        return true;
    }
    return claimAccessKey(watched, key);
}

// Claimed in the override that comes first, the key reaches the control as a key press
// instead of opening the menu; then it presses the control.
bool AccessKeys::claimAccessKey(QObject* receiver, QKeyEvent& key) const {
    const QKeySequence accessKey = accessKeyOf(key);
    const Form* form = accessKey.isEmpty() ? nullptr : Form::of(receiver);
    if (!form || !form->isVisible() || !form->window()->isAncestorOf(&menuBar_)) {
        return false;
    }
    QWidget* control = controlWithAccessKey(*form, accessKey);
    if (!control) {
        return false;
    }
    key.accept();
    if (key.type() == QEvent::KeyPress) {
        press(*control);
    }
    return true;
}

bool AccessKeys::isMenuOfTheBar(const QObject* object) const {
    const auto* menu = qobject_cast<const QMenu*>(object);
    return menu && menuBar_.actions().contains(menu->menuAction());
}

// Qt's own Escape leaves the menu bar holding the keys, for a second Escape to release.
void AccessKeys::leaveMenu(QMenu& menu) {
    menu.hide();
    if (menuBar_.hasFocus()) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&menuBar_, &escape);
    }
}

void AccessKeys::openFirstMenu() {
    for (QAction* action : menuBar_.actions()) {
        if (action->isEnabled() && action->isVisible()) {
            menuBar_.setActiveAction(action);
            return;
        }
    }
}
