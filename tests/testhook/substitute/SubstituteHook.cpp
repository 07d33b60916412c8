// A stand-in for the outside test tool's hook library, built for the tests.
// It writes each call it receives as a line of tab-separated fields to the file
// named by OBJTRACE_SUBSTITUTE_LOG, and answers as the test's environment says:
//
//   OBJTRACE_SUBSTITUTE_PASSWND=0          refuse the window
//   OBJTRACE_SUBSTITUTE_REFUSE=a,b         refuse the objects so named
//   OBJTRACE_SUBSTITUTE_REQUEST_WHEN=name  once the window is accepted and an
//                                          object so named exists, ask for a walk
//                                          with a double-click, as the tool does
//   OBJTRACE_SUBSTITUTE_CLOSE_AFTER_WALK=1 close the main window after a walk
#include <chrono>

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QMainWindow>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <dlfcn.h>

#define OBJTRACE_BUILDING_LIBRARY
#include "testhook/ObjTrace.h"

namespace {

QByteArray setting(const char* name) {
    return qgetenv(name);
}

void log(const QByteArray& line) {
    const QByteArray path = setting("OBJTRACE_SUBSTITUTE_LOG");
    if (path.isEmpty()) {
        return;
    }
    QFile file(QString::fromLocal8Bit(path));
    if (file.open(QIODevice::Append)) {
        file.write(line + '\n');
    }
}

void logOwnPathOnce() {
    static bool logged = false;
    if (logged) {
        return;
    }
    logged = true;
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&ObjTracePassWnd), &info);
    log("Library\t" + QByteArray(info.dli_fname ? info.dli_fname : "?"));
}

QByteArray nameOf(const QObject* object) {
    return object ? object->objectName().toUtf8() : QByteArray("-");
}

QByteArray classOf(const QObject* object) {
    return object ? QByteArray(object->metaObject()->className()) : QByteArray("-");
}

bool refused(const QObject* object) {
    const QList<QByteArray> names = setting("OBJTRACE_SUBSTITUTE_REFUSE").split(',');
    return object && names.contains(object->objectName().toUtf8());
}

QObject* findNamed(const QString& name) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name) {
            return top;
        }
        if (QObject* found = top->findChild<QObject*>(name)) {
            return found;
        }
    }
    return nullptr;
}

void requestWalk(QWidget* window) {
    log("Request");
    QCoreApplication::postEvent(
        window, new QMouseEvent(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1),
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
}

// Asks for a walk once an object of that name exists, as a tool waiting for a
// form to appear would.
void requestWalkWhen(const QString& name, QWidget* window) {
    auto* poll = new QTimer(qApp);
    QPointer<QWidget> target = window;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, name, target] {
        if (!target) {
            poll->deleteLater();
        } else if (findNamed(name)) {
            poll->deleteLater();
            requestWalk(target);
        }
    });
    poll->start(20);
}

void closeMainWindow() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(top) && top->isVisible()) {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            log("Close\t" +
                QByteArray::number(static_cast<qint64>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(now).count())));
            QMetaObject::invokeMethod(top, &QWidget::close, Qt::QueuedConnection);
            return;
        }
    }
}

}  // namespace

OBJTRACE_API int16_t OBJTRACE_CALL ObjTracePassWnd(int32_t window) {
    logOwnPathOnce();
    QWidget* widget = QWidget::find(static_cast<WId>(static_cast<uint32_t>(window)));
    log("PassWnd\t" + QByteArray::number(window) + '\t' + nameOf(widget));
    if (setting("OBJTRACE_SUBSTITUTE_PASSWND") == "0") {
        return 0;
    }
    const QByteArray when = setting("OBJTRACE_SUBSTITUTE_REQUEST_WHEN");
    if (!when.isEmpty() && widget) {
        requestWalkWhen(QString::fromUtf8(when), widget);
    }
    return 1;
}

OBJTRACE_API int16_t OBJTRACE_CALL ObjTraceAddVexaObj(ObjTraceObject* const* object,
                                                      ObjTraceObject* const* form,
                                                      int32_t controlCount) {
    logOwnPathOnce();
    log("AddVexaObj\t" + nameOf(*object) + '\t' + classOf(*object) + '\t' + nameOf(*form) + '\t' +
        QByteArray::number(controlCount));
    return refused(*object) ? 0 : 1;
}

OBJTRACE_API int16_t OBJTRACE_CALL ObjTraceAddVexaConstituent(ObjTraceObject* const* constituent,
                                                              ObjTraceObject* const* form,
                                                              ObjTraceObject* const* container,
                                                              int32_t reserved) {
    logOwnPathOnce();
    log("AddVexaConstituent\t" + nameOf(*constituent) + '\t' + classOf(*constituent) + '\t' +
        nameOf(*form) + '\t' + nameOf(*container) + '\t' + QByteArray::number(reserved));
    return refused(*constituent) ? 0 : 1;
}

OBJTRACE_API int16_t OBJTRACE_CALL ObjTraceRefreshFinish(void) {
    logOwnPathOnce();
    log("RefreshFinish");
    if (setting("OBJTRACE_SUBSTITUTE_CLOSE_AFTER_WALK") == "1") {
        closeMainWindow();
    }
    return 1;
}
