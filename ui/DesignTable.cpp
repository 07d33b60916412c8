/*
 * Makes the rows for a data control, which already exists and is only pointed to, and for a timer,
 * which has no caption, place or size.
 */
#include "ui/DesignTable.h"

#include "ui/Timer.h"

namespace design {

ControlRow dataControl(DataControl& member, const char* name, const QString& caption, int left,
                       int top, int width, int height, Properties properties) {
    return {QString::fromLatin1(name), {},       &member, caption, left, top, width, height,
            std::move(properties),     QString()};
}

ControlRow timer(::Timer*& member, const char* name, Properties properties) {
    return {QString::fromLatin1(name),
            [&member](QWidget* parent) { return member = new ::Timer(parent); },
            nullptr,
            QString(),
            0,
            0,
            0,
            0,
            std::move(properties),
            QString()};
}

}  // namespace design
