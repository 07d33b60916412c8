#include "ui/Label.h"

Label::Label(QWidget* parent) : QLabel(parent), Control({}) {
    // A caption that is too long for its width wraps, top-aligned, like the design shows it.
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

bool Label::applyDesign(const design::Property& property) {
    const auto* align = std::get_if<design::Align>(&property);
    if (!align) {
        return false;
    }
    const Qt::Alignment horizontal = *align == design::Align::Right    ? Qt::AlignRight
                                     : *align == design::Align::Centre ? Qt::AlignHCenter
                                                                       : Qt::AlignLeft;
    setAlignment(horizontal | Qt::AlignTop);
    return true;
}
