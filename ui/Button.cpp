#include "ui/Button.h"

#include <QShortcutEvent>

#include "ui/Form.h"
#include "ui/TextBox.h"

namespace {

TextBox* firstEnabledTextBox(QWidget& form) {
    for (QWidget* w = form.nextInFocusChain(); w && w != &form; w = w->nextInFocusChain()) {
        auto* box = qobject_cast<TextBox*>(w);
        if (box && form.isAncestorOf(box) && box->isEnabled() && box->isVisibleTo(&form)) {
            return box;
        }
    }
    return nullptr;
}

}  // namespace

Button::Button(QWidget* parent) : QPushButton(parent), Control({Event::Click}) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { fire(Event::Click); });
}

void Button::setDefault(bool isDefault) {
    if (isDefault) {
        if (Form* form = Form::of(this)) {
            for (Button* other : form->findChildren<Button*>()) {
                if (other != this) {
                    other->default_ = false;
                    other->QPushButton::setDefault(false);
                }
            }
        }
    }
    default_ = isDefault;
    QPushButton::setDefault(isDefault);
}

bool Button::applyDesign(const design::Property& property) {
    const auto* flag = std::get_if<design::Flag>(&property);
    if (flag && *flag == design::Flag::Default) {
        setDefault(true);
        return true;
    }
    return false;
}

bool Button::event(QEvent* event) {
    // Qt animates a click by access key and clicks 100 ms later; the clerk's
    // access key clicks at once.
    if (event->type() == QEvent::Shortcut && isEnabled()) {
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        if (!shortcut->isAmbiguous() && shortcut->key() == QKeySequence::mnemonic(text())) {
            click();
            return true;
        }
    }
    return QPushButton::event(event);
}

// Qt moves the focus off a button being disabled to the next control in tab order,
// often another button such as Exit, which the clerk's next Enter would then press;
// the clerk pressed this one and is not done with the form.
bool Button::focusNextPrevChild(bool next) {
    if (!isEnabled()) {
        if (Form* form = Form::of(this)) {
            if (TextBox* box = firstEnabledTextBox(*form)) {
                box->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
    }
    return QPushButton::focusNextPrevChild(next);
}
