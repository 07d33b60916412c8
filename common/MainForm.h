#pragma once

#include "data/DataControl.h"
#include "ui/MainWindow.h"

class QAction;

// The program's main window as its task forms see it: the four shared data
// controls and the menu items that other forms enable or read, as members, so
// that a wrong name does not compile. The main window of app/ derives from it
// and binds the members in its design table; forms reach it through olv().
class MainForm : public MainWindow {
    Q_OBJECT
public:
    DataControl cidata;
    DataControl indata;
    DataControl ordata;
    DataControl tempdata;

    QAction* mnu_search = nullptr;
    QAction* mnu_add = nullptr;
    QAction* mnu_update = nullptr;
    QAction* mnu_order_item = nullptr;
    QAction* mnu_order_status = nullptr;
};

// The registry's main window; throws std::logic_error when none is loaded and
// std::bad_cast when it is not the program's.
MainForm& olv();
