// The clerk in a loop, for the crash tests: starts the program in the folder given,
// then confirms a three-line order for the customer given and ships it, again and
// again, until it is killed. Everything goes through the forms' own handlers, so the
// writes are the program's own. It tells its progress on stdout, one word a line and
// each written at once, so that whoever kills it knows what it was doing:
//   ready          the program has started
//   customer, add, totals, pay, ship
//                  a handler that writes begins
//   ok             and has returned
//   done <order>   the order was confirmed and shipped, as the forms said
// Any message box, or a step that did not come about, ends it with status 4.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTest>

#include <unistd.h>

#include "app/OLV.h"
#include "checkout/CreditCheck.h"
#include "checkout/PlaceOrder.h"
#include "customers/CustomerInformation.h"
#include "customers/CustomerSearch.h"
#include "fulfilment/ShipOrder.h"
#include "ordering/ItemSearch.h"
#include "ordering/OrderItem.h"
#include "tests/support/RecordingServices.h"
#include "ui/ComboBox.h"
#include "ui/FormRegistry.h"
#include "ui/Grid.h"
#include "ui/TextBox.h"

namespace {

RecordingServices* recorder = nullptr;

// Unbuffered, so a word written is there even when the next instant kills us.
void say(const std::string& word) {
    const std::string line = word + '\n';
    if (::write(STDOUT_FILENO, line.data(), line.size()) < 0) {
        std::_Exit(5);
    }
}

[[noreturn]] void stop(const QString& why) {
    say("stopped: " + why.toStdString());
    std::_Exit(4);
}

// A message box means a step failed: the loop has nothing left to prove.
void expectNoMessage(const char* step) {
    if (!recorder->messages.empty()) {
        stop(QStringLiteral("%1: %2").arg(QLatin1String(step), recorder->messages.front().text));
    }
}

// Runs a handler that writes, said before and after, so that a kill can be placed
// inside it or outside.
template <class Handler>
void writing(const char* step, Handler handler) {
    say(step);
    handler();
    say("ok");
}

template <class F>
F& loaded(const char* step) {
    F* form = forms.loaded<F>();
    if (!form) {
        stop(QStringLiteral("%1: the form is not there").arg(QLatin1String(step)));
    }
    return *form;
}

OrderItem& startOrder(const QString& customer) {
    CustomerInformation& form = forms.get<CustomerInformation>();
    form.tf_customer_number->setText(customer);
    form.pb_search_Click();
    loaded<CustomerSearch>("customer search").pb_select_Click();
    expectNoMessage("customer search");
    writing("customer", [&form] { form.pb_place_order_Click(); });
    expectNoMessage("order item");
    return loaded<OrderItem>("order item");
}

void orderItem(OrderItem& order, int item) {
    order.tf_item_number->setText(QString::number(item));
    order.pb_search_Click();
    loaded<ItemSearch>("item search").pb_select_Click();
    order.tf_quantity->setText(QStringLiteral("2"));
    writing("add", [&order] { order.pb_order_item_Click(); });
    expectNoMessage("order item");
}

void pay(PlaceOrder& form) {
    form.cb_payment_type->setText(QStringLiteral("VISA"));
    QTest::keyClicks(form.tf_card_number, QStringLiteral("4111111111111111"));
    form.tf_card_number_LostFocus();
    QTest::keyClicks(form.tf_expiration_date, QStringLiteral("1229"));
    form.pb_credit_check_Click();
    CreditCheck& check = loaded<CreditCheck>("credit check");
    while (forms.loaded<CreditCheck>()) {
        check.tmr_credit_check_Timer();
    }
    if (form.tf_confirmation->Text().isEmpty()) {
        stop(QStringLiteral("the credit check gave no confirmation"));
    }
    writing("pay", [&form] { form.pb_thank_you_Click(); });
    expectNoMessage("thank you");
    if (forms.loaded<PlaceOrder>()) {
        stop(QStringLiteral("\"Thank You\" left the order open"));
    }
}

void ship(const QString& number) {
    ShipOrder& form = forms.get<ShipOrder>();
    form.tf_order_number->setText(number);
    writing("ship", [&form] { form.pb_ship_it_Click(); });
    expectNoMessage("ship it");
    if (form.order_info_grid->TextMatrix(1, 2) != QLatin1String("SHIPPED")) {
        stop(QStringLiteral("Ship It did not say the order was shipped"));
    }
    form.pb_cancel_Click();
}

// Forms unloaded by the handlers are deleted later; without an event loop they would
// pile up.
void deleteUnloadedForms() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: order_loop FOLDER CUSTOMER\n");
        return 2;
    }
    qputenv("LC_ALL", "C.UTF-8");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QLocale::setDefault(QLocale::c());
    QApplication app(argc, argv);
    if (!QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot change into %s\n", argv[1]);
        return 2;
    }
    const QString customer = QString::fromLocal8Bit(argv[2]);
    recorder = &RecordingServices::install();
    recorder->seed(static_cast<unsigned>(::getpid()));

    OLV main;
    main.Load();
    expectNoMessage("start-up");
    say("ready");
    for (;;) {
        OrderItem& order = startOrder(customer);
        const QString number = order.tf_order_number->Text();
        for (const int item : {1001, 2045, 3300}) {
            orderItem(order, item);
        }
        writing("totals", [&order] { order.pb_place_order_Click(); });
        expectNoMessage("place order");
        pay(loaded<PlaceOrder>("place order"));
        ship(number);
        say("done " + number.toStdString());
        deleteUnloadedForms();
    }
}
