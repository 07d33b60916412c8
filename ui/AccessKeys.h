#pragma once

#include <QObject>

class QKeyEvent;
class QMenu;
class QMenuBar;
class QWidget;

// The keyboard between the menu bar and the task forms. Qt lets a menu title and a
// control share an access key and then opens the menu: here the access key of the form
// with the focus presses its own control ("Place &Order" beside the menu "&Order"). The
// menu bar stays in reach: Alt alone, a menu's own key where no form claims it, or F10,
// which opens the first menu; one Escape closes a menu and gives the keys back to the
// form, where Qt would keep them in the menu bar.
class AccessKeys : public QObject {
    Q_OBJECT
public:
    // Watches the keys of the whole program for the window with this menu bar.
    AccessKeys(QWidget& window, QMenuBar& menuBar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool claimAccessKey(QObject* receiver, QKeyEvent& key) const;
    bool isMenuOfTheBar(const QObject* object) const;
    void leaveMenu(QMenu& menu);
    void openFirstMenu();

    QMenuBar& menuBar_;
};
