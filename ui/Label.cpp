#include "ui/Label.h"

Label::Label(QWidget* parent) : QLabel(parent), Control({}) {
    // Captions stand on one line at the top of their box, as laid out.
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
