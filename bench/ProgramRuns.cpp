#include "bench/ProgramRuns.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>

#include "app/OLV.h"
#include "bench/Measure.h"
#include "checkout/PlaceOrder.h"
#include "customers/CustomerInformation.h"
#include "customers/CustomerSearch.h"
#include "data/Database.h"
#include "ordering/OrderItem.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/FormRegistry.h"
#include "ui/TextBox.h"

namespace {

// Lets the windows paint and the unloaded forms go, as the event loop would.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// What the child says when it is done: its own seconds and its peak memory.
[[noreturn]] void ready(double reported) {
    std::printf("ready %.6f %.3f\n", reported, peakMemoryMiB());
    std::fflush(stdout);
    std::_Exit(0);  // tearing down is not what is measured
}

// The yardstick: a main window with an MDI area and one form of thirty controls.
[[noreturn]] void bareProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* area = new QMdiArea;
    window.setCentralWidget(area);
    window.resize(563, 382);
    auto* form = new QWidget;
    auto* layout = new QFormLayout(form);
    for (int i = 0; i < 9; ++i) {
        layout->addRow(new QLabel(QStringLiteral("Field %1").arg(i)), new QLineEdit);
    }
    auto* frame = new QGroupBox(QStringLiteral("Frame"));
    layout->addRow(frame);
    for (int i = 0; i < 6; ++i) {
        layout->addRow(new QPushButton(QStringLiteral("Button %1").arg(i)));
    }
    auto* combo = new QComboBox;
    combo->addItems({"AMEX", "VISA"});
    layout->addRow(new QLabel(QStringLiteral("Combo")), combo);
    layout->addRow(new QLabel(QStringLiteral("Picture")));
    area->addSubWindow(form)->show();
    window.show();
    settle();
    ready(0);
}

OLV& startProgram(const QString& dir) {
    QDir::setCurrent(dir);
    auto* olv = new OLV;  // lives until the child exits
    olv->Load();
    settle();
    if (!forms.loaded<CustomerInformation>()) {
        std::fprintf(stderr, "the customer form is not shown\n");
        std::_Exit(1);
    }
    return *olv;
}

// Until the verdict of the file's quick check is in and taken.
void awaitCheck(const OLV& olv) {
    const auto db = olv.cidata.recordset()->database();
    while (!db->quickCheckDone()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    settle();
}

// MyLoad to the filled grid, runs times with the last name typed; the median. The search
// starts once the file's check is through, so that the two do not share the machine.
[[noreturn]] void customerSearch(const QString& dir, const QString& lastName, int runs) {
    awaitCheck(startProgram(dir));
    forms.get<CustomerInformation>().tf_last_name->setText(lastName);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        times.push_back(seconds([] {
            forms.get<CustomerSearch>().MyLoad();
            settle();
        }));
        if (i + 1 < runs) {
            forms.get<CustomerSearch>().pb_cancel_Click();
            settle();
        }
    }
    ready(median(times));
}

// The demo's order that was never checked out, on the place order form, with the card
// number and the date open.
PlaceOrder& checkoutForm() {
    CustomerInformation& customer = forms.get<CustomerInformation>();
    customer.tf_customer_number->setText(QStringLiteral("LIXA01"));
    customer.tf_first_name->setText(QStringLiteral("ANN"));
    customer.tf_last_name->setText(QStringLiteral("LI"));
    OrderItem& order = forms.get<OrderItem>();
    customer.Unload();
    order.tf_order_number->setText(QStringLiteral("LIXA01-01"));
    order.CheckEnableOrderItem();
    order.pb_place_order_Click();
    settle();
    PlaceOrder* form = forms.loaded<PlaceOrder>();
    if (!form) {
        std::fprintf(stderr, "the place order form is not shown\n");
        std::_Exit(1);
    }
    form->cb_payment_type->setText(QStringLiteral("VISA"));
    form->tf_expiration_date->setEnabled(true);
    return *form;
}

// The box named (or the payment type's text), in the program started on the demo folder;
// "bare" is a QLineEdit of its own, the yardstick.
QLineEdit& pasteTarget(const QString& dir, const QString& name) {
    startProgram(dir);
    if (name == QLatin1String("bare")) {
        auto* window = new QWidget;  // lives until the child exits
        auto* box = new QLineEdit(window);
        window->show();
        return *box;
    }
    if (name == QLatin1String("cb_payment_type")) {
        return *checkoutForm().cb_payment_type->lineEdit();
    }
    QWidget* form = forms.loaded<CustomerInformation>();
    if (name == QLatin1String("tf_card_number") || name == QLatin1String("tf_expiration_date")) {
        form = &checkoutForm();
    }
    auto* box = form->findChild<TextBox*>(name);
    if (!box) {
        std::fprintf(stderr, "no box %s\n", name.toUtf8().constData());
        std::_Exit(1);
    }
    return *box;
}

// Ctrl+V into the box until it is painted again, the box emptied before each; the median.
// The paste is as long as a box takes: three digits, then letters that every filtered box
// takes out again, and none of it a date that would be checked.
[[noreturn]] void pasteInto(const QString& dir, const QString& box, int runs) {
    QLineEdit& target = pasteTarget(dir, box);
    QGuiApplication::clipboard()->setText(QStringLiteral("123") +
                                          QString(target.maxLength() - 3, QLatin1Char('x')));
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (auto* textBox = qobject_cast<TextBox*>(&target)) {
            textBox->setText(QString());
        } else {
            target.clear();
        }
        settle();
        times.push_back(seconds([&] {
            QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
            QCoreApplication::sendEvent(&target, &paste);
            settle();
        }));
    }
    ready(median(times));
}

}  // namespace

int runChild(int argc, char** argv, const QStringList& args) {
    const QString what = args.value(0);
    if (what == QLatin1String("bare")) {
        bareProgram(argc, argv);
    }
    Application app(argc, argv);
    if (what == QLatin1String("startup")) {
        // The customer form is up; the file's quick check may still be running.
        const OLV& olv = startProgram(args.value(1));
        std::printf("shown\n");
        std::fflush(stdout);
        awaitCheck(olv);
        ready(0);
    }
    if (what == QLatin1String("quickcheck")) {
        const auto db = Database::open(args.value(1) + QStringLiteral("/olv.mdb"));
        ready(seconds([&] { db->quickCheck(); }));
    }
    if (what == QLatin1String("search")) {
        customerSearch(args.value(1), args.value(2), args.value(3).toInt());
    }
    if (what == QLatin1String("paste")) {
        pasteInto(args.value(1), args.value(2), args.value(3).toInt());
    }
    std::fprintf(stderr, "unknown child %s\n", what.toUtf8().constData());
    return 2;
}

ChildRun startChild(const QStringList& args, int timeoutSeconds) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), QStringList{"--child"} + args);
    QByteArray line;
    ChildRun run;
    while (!line.startsWith("ready") && clock.elapsed() < timeoutSeconds * 1000) {
        if (child.canReadLine()) {
            line = child.readLine();
            if (line.startsWith("shown")) {
                run.shownSeconds = double(clock.nsecsElapsed()) / 1e9;
            }
        } else if (!child.waitForReadyRead(1000) && child.state() == QProcess::NotRunning) {
            break;
        }
    }
    run.wallSeconds = double(clock.nsecsElapsed()) / 1e9;
    child.waitForFinished();
    const QList<QByteArray> parts = line.trimmed().split(' ');
    if (parts.size() != 3) {
        throw std::runtime_error("child " + args.join(u' ').toStdString() +
                                 " failed: " + child.readAllStandardError().toStdString());
    }
    run.reportedSeconds = parts[1].toDouble();
    run.peakMiB = parts[2].toDouble();
    return run;
}
