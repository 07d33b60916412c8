// A child of tst_app: the program started in the current folder as main() starts it, on
// the X display it is given, with the credit check's dialog and a message box open. It
// prints the title the X server holds for each of its windows, one a line, and ends:
// what a desktop shows, which the offscreen platform of the tests never formats.
#include <cstdio>
#include <cstdlib>

#include <xcb/xcb.h>

#include <QApplication>
#include <QByteArray>
#include <QTimer>

#include "app/OLV.h"
#include "app/ProgramIdentity.h"
#include "checkout/CreditCheck.h"
#include "ui/Application.h"
#include "ui/FormRegistry.h"
#include "ui/Services.h"

namespace {

xcb_atom_t atomNamed(xcb_connection_t* x, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(x, 0, static_cast<std::uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(x, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

QByteArray titleOf(xcb_connection_t* x, xcb_window_t window) {
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        x, 0, window, atomNamed(x, "_NET_WM_NAME"), atomNamed(x, "UTF8_STRING"), 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(x, cookie, nullptr);
    QByteArray title;
    if (reply) {
        title = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    }
    std::free(reply);
    return title;
}

void printTitles() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) {
        std::fputs("title_probe: not on an X display\n", stderr);
        std::exit(2);
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            std::puts(titleOf(x11->connection(), static_cast<xcb_window_t>(window->winId())));
        }
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Application app(argc, argv);
    identifyProgram();
    int status = 0;
    {
        OLV olv;
        olv.Load();
        if (services().Ended()) {
            return 3;
        }
        forms.get<CreditCheck>().Show();
        // While the message box waits for its OK.
        QTimer::singleShot(300, [] {
            printTitles();
            if (QWidget* box = QApplication::activeModalWidget()) {
                box->close();
            }
        });
        QTimer::singleShot(0, [] {
            services().MsgBox(QStringLiteral("No customers meet search criteria"), MB_ICONWARNING,
                              QStringLiteral("Search Failure"));
            QCoreApplication::exit(0);
        });
        status = QCoreApplication::exec();
        forms.destroyAll();
    }
    return status;
}
