/*
 * Ties QPlainTextEdit's change signal to TextControl's Change rule and applies the design's flags;
 * the scroll bar stays hidden unless the design asks for it.
 */
#include "ui/TextArea.h"

TextArea::TextArea(QWidget* parent)
    : ControlWidget(parent, {Event::Change, Event::GotFocus, Event::LostFocus}) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { widgetTextChanged(); });
}

bool TextArea::applyDesign(const design::Property& property) {
    const auto* flag = std::get_if<design::Flag>(&property);
    // Nothing to set: the widget takes several lines anyway.
    if (flag && *flag == design::Flag::MultiLine) {
        return true;
    }
    if (flag && *flag == design::Flag::VerticalScroll) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return true;
    }
    return false;
}
