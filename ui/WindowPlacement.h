#pragma once

#include <QSize>

#include "ui/TwipsValue.h"

class QWidget;

// Left, Top, Width and Height in twips of a window with its border, for the
// forms and the main window alike; each reads back as it was set.
class WindowPlacement {
public:
    virtual ~WindowPlacement();

    int Left() const;
    void setLeft(int twips);
    int Top() const;
    void setTop(int twips);
    int Width() const;
    void setWidth(int twips);
    int Height() const;
    void setHeight(int twips);

    // The window with its border: an MDI child's sub-window, or the window itself.
    virtual QWidget& outerWindow() const = 0;

protected:
    // Gives the outer window this size, border included.
    virtual void setOuterSize(QSize outer) = 0;
    // The border around a top-level window, as far as the platform has told it.
    static QSize borderOf(const QWidget& window);

private:
    TwipsValue left_;
    TwipsValue top_;
    TwipsValue width_;
    TwipsValue height_;
};
