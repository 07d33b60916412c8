/*
 * Carries out the services with Qt's widgets, clock, settings store and event loop. The
 * constructor seeds random_ from random_device, so Rnd can be called before Randomize, which
 * restarts the same generator. End notes the status for later callers and asks the event loop to
 * stop.
 */
#include "ui/QtServices.h"

#include <chrono>

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QSettings>

#include "ui/FormRegistry.h"
#include "ui/MainWindow.h"
#include "ui/ModalWindowScope.h"

namespace {

QMessageBox::Icon iconOf(int style) {
    // The icon values share bits (warning 0x30 is error 0x10 plus question 0x20), so the whole
    // digit is compared: 0x24 gives Question.
    switch (style & 0xF0) {
        case MB_ICONERROR:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONWARNING:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// The main window's caption; before there is one, the application's name.
QString programName() {
    const MainWindow* main = forms.mainWindowOrNull();
    return main ? main->Caption() : QCoreApplication::applicationName();
}

// The button sets of the styles end at 6 (Cancel/Try Again/Continue); the
// settings look-ups pass 15, which no button set has: shown as an error with OK.
constexpr int kUndefinedButtonsStyle = 0x0F;

}  // namespace

QtServices::QtServices() : random_(std::random_device{}()) {}

int QtServices::MsgBox(const QString& text, int style, const QString& title) {
    QMessageBox::Icon icon = iconOf(style);
    // The button digit overrides the icon digit: 0x4F would be Information, but shows as Critical.
    if ((style & 0x0F) == kUndefinedButtonsStyle) {
        icon = QMessageBox::Critical;
    }
    QMessageBox box(icon, title.isEmpty() ? programName() : title, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    const ModalWindowScope answering;
    box.exec();
    // OK is the sole button, so closing the box in another way also counts as IDOK.
    return IDOK;
}

void QtServices::Beep() {
    QApplication::beep();
}

QDate QtServices::Today() {
    return QDate::currentDate();
}

void QtServices::Randomize() {
    random_.seed(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
}

double QtServices::Rnd() {
    return unitInterval(random_);
}

void QtServices::DoEvents() {
    QCoreApplication::processEvents();
}

void QtServices::End(int status) {
    ended_ = true;
    status_ = status;
    QCoreApplication::exit(status);
}

QString QtServices::GetSetting(const QString& application, const QString& section,
                               const QString& key) {
    // The application name fills QSettings' organization parameter. A missing key yields an
    // invalid QVariant, whose toString is empty.
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, application);
    return settings.value(section + '/' + key).toString();
}
