#pragma once

#include <QApplication>

// The program's QApplication. An exception that escapes an event handler would
// end the program inside Qt's event loop; here it becomes a message box.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
