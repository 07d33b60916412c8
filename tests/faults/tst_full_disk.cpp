#include <cstdlib>
#include <functional>
#include <iostream>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include "checkout/PlaceOrder.h"
#include "data/Database.h"
#include "fulfilment/OrderLineSearch.h"
#include "fulfilment/OrderSearch.h"
#include "fulfilment/ShipOrder.h"
#include "ordering/OrderItem.h"
#include "tests/checkout/CheckoutClerk.h"
#include "tests/faults/StoredOrders.h"
#include "tests/support/CaseName.h"
#include "tests/support/DiskFull.h"
#include "tests/support/RecordingServices.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/FormRegistry.h"
#include "ui/Grid.h"
#include "ui/MainWindow.h"
#include "ui/Services.h"
#include "ui/TextBox.h"

namespace {

const QString kOrder = QStringLiteral("ANNL01-01");
// Writes refused in turn before the store is let through: more than any of them needs.
constexpr int kMostWrites = 64;

std::vector<QStringList> ordbRows() {
    return tableRows(*Database::open(QStringLiteral("olv.mdb")), QStringLiteral("ordb"));
}

// What a program started now would find: the file and its journal as they are on the
// disk, opened afresh elsewhere, so nothing the running program holds in memory counts.
struct Restarted {
    QString integrity;
    OrderCheck orders;
    std::vector<QStringList> ordb;
};

Restarted restartedFrom(const QString& folder) {
    const QTemporaryDir copy;
    // What a power cut leaves on the disk: the file with its journal or its log.
    for (const char* name : {"olv.mdb", "olv.mdb-journal", "olv.mdb-wal"}) {
        const QString from = QDir(folder).filePath(QLatin1String(name));
        if (QFile::exists(from) && !QFile::copy(from, QDir(copy.path()).filePath(name))) {
            throw std::runtime_error(std::string("cannot copy ") + name);
        }
    }
    const std::shared_ptr<Database> db = Database::open(QDir(copy.path()).filePath("olv.mdb"));
    return {integrityCheck(*db), checkOrders(*db), tableRows(*db, QStringLiteral("ordb"))};
}

// What one line of the order holds in a field.
QStringList orderField(const char* field) {
    QStringList values;
    for (const LineFields& line : storedLines(kOrder)) {
        values << line.at(QLatin1String(field));
    }
    return values;
}

class FullDisk;

// One store of the checkout or of shipping, and what the clerk sees of it.
struct Store {
    const char* name;
    // Brings the clerk to the moment before the click that stores.
    std::function<void(FullDisk&)> prepare;
    std::function<void(FullDisk&)> click;
    // True once the click has stored: the form moved on as after success.
    std::function<bool(FullDisk&)> stored;
    // What the refusal says first, naming the order.
    const char* refusal;
    const char* title;
    // The form still shows what the clerk typed, ready for the retry.
    std::function<void(FullDisk&)> expectKept;
    // Every line of the order holds what the store writes.
    std::function<void(FullDisk&)> expectStored;
};

void PrintTo(const Store& store, std::ostream* out) {
    *out << store.name;
}

// The program on a disk that can fill up, with an order of three lines in the file and
// the clerk driving the real forms.
class FullDisk : public ::testing::TestWithParam<Store> {
protected:
    FullDisk() {
        clerk.program.recorder.today = QDate(2026, 6, 15);
        clerk.storeOrder(
            kOrder, {{1001, "LAMP", 1, "10"}, {1002, "DESK", 2, "20"}, {1003, "BOOK", 3, "5"}});
    }

public:
    RecordingServices& recorder() { return clerk.program.recorder; }

    PlaceOrder& placeOrder() {
        PlaceOrder* form = forms.loaded<PlaceOrder>();
        if (!form) {
            throw std::logic_error("the place order form is not there");
        }
        return *form;
    }
    void pay() {
        PlaceOrder* form = clerk.placeOrder(kOrder);
        if (!form) {
            throw std::logic_error("the place order form did not load");
        }
        clerk.typePayment(*form, "amex", "378282246310005", "09/29");
        clerk.runCreditCheck(*form);
        if (!form->pb_thank_you->isEnabled()) {
            throw std::logic_error("\"Thank You\" is not enabled after the credit check");
        }
    }
    ShipOrder& showForShipping() {
        pay();
        clerk.click(placeOrder().pb_thank_you);
        clerk.program.menu("mnu_ship_order").trigger();
        ShipOrder& form = forms.get<ShipOrder>();
        clerk.type(form.tf_order_number, kOrder);
        clerk.click(form.pb_search);
        OrderLineSearch* search = forms.loaded<OrderSearch>();
        if (!search) {
            throw std::logic_error("the order search found nothing");
        }
        clerk.click(search->pb_select);
        if (!form.pb_ship_it->isEnabled()) {
            throw std::logic_error("Ship It is not enabled for the pending order");
        }
        return form;
    }

    DiskFull disk;  // made before the program opens the file
    CheckoutClerk clerk;
};

ShipOrder& shipOrder() {
    return forms.get<ShipOrder>();
}

const Store kStores[] = {
    {"the totals", [](FullDisk& t) { t.clerk.orderItem(kOrder).CheckEnableOrderItem(); },
     [](FullDisk& t) { t.clerk.click(forms.get<OrderItem>().pb_place_order); },
     [](FullDisk&) { return forms.loaded<PlaceOrder>() != nullptr; },
     "The totals of order ANNL01-01 were not stored", "Place Order",
     [](FullDisk&) {
         // Back at the order, to place it again.
         const OrderItem* order = forms.loaded<OrderItem>();
         ASSERT_NE(order, nullptr);
         EXPECT_TRUE(order->Visible());
         EXPECT_EQ(order->tf_order_number->Text(), kOrder);
         EXPECT_TRUE(order->pb_place_order->isEnabled());
     },
     [](FullDisk& t) {
         const PlaceOrder& form = t.placeOrder();
         EXPECT_EQ(form.tf_total_cost->Text(), "$ 72.43");
         EXPECT_EQ(orderField("tax"), QStringList(3, form.tf_tax->Text()));
         EXPECT_EQ(orderField("SHIPPING"), QStringList(3, form.tf_shipping_and_handling->Text()));
         EXPECT_EQ(orderField("total_cost"), QStringList(3, form.tf_total_cost->Text()));
     }},
    {"the payment", [](FullDisk& t) { t.pay(); },
     [](FullDisk& t) { t.clerk.click(t.placeOrder().pb_thank_you); },
     [](FullDisk&) { return forms.loaded<PlaceOrder>() == nullptr; },
     "The payment of order ANNL01-01 was not stored", "Place Order",
     [](FullDisk& t) {
         const PlaceOrder& form = t.placeOrder();
         EXPECT_EQ(form.cb_payment_type->Text(), "AMEX");
         EXPECT_EQ(form.tf_card_number->Text(), "3782-822463-10005");
         EXPECT_EQ(form.tf_expiration_date->Text(), "09/29");
         EXPECT_EQ(form.tf_confirmation->Text().size(), 6);
         EXPECT_TRUE(form.pb_thank_you->isEnabled());
     },
     [](FullDisk&) {
         EXPECT_EQ(orderField("PAYMENT_TYPE"), QStringList(3, "AMEX"));
         EXPECT_EQ(orderField("CREDIT_CARD_NUMBER"), QStringList(3, "0005"));
         EXPECT_EQ(orderField("status"), QStringList(3, "PENDING   "));
     }},
    {"shipping", [](FullDisk& t) { t.showForShipping(); },
     [](FullDisk& t) { t.clerk.click(shipOrder().pb_ship_it); },
     [](FullDisk& t) {
         return t.recorder().messages.empty() &&
                shipOrder().order_info_grid->TextMatrix(1, 2) == "SHIPPED";
     },
     "Order ANNL01-01 was not shipped", "Ship Failure",
     [](FullDisk&) {
         const ShipOrder* form = forms.loaded<ShipOrder>();
         ASSERT_NE(form, nullptr);
         EXPECT_TRUE(form->Visible());
         EXPECT_EQ(form->tf_order_number->Text(), kOrder);
         EXPECT_EQ(form->order_info_grid->TextMatrix(1, 2), "PENDING   ");
         EXPECT_TRUE(form->pb_ship_it->isEnabled());
     },
     [](FullDisk&) { EXPECT_EQ(orderField("status"), QStringList(3, "SHIPPED   ")); }},
};

void expectRefusal(FullDisk& t, const Store& store, const char* reason = "disk is full") {
    const std::vector<RecordingServices::Message>& messages = t.recorder().messages;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QLatin1String(store.refusal))) << messages[0].text;
    EXPECT_TRUE(messages[0].text.contains(QLatin1String(reason))) << messages[0].text;
    EXPECT_EQ(messages[0].style, MB_ICONERROR);
    EXPECT_EQ(messages[0].title, store.title);
}

// The disk fills at each write of the store in turn: the first, the second... until the
// store has all the room it needs. Each refusal is told, the form keeps what was typed
// and the file holds what it held, however far the store had gone.
TEST_P(FullDisk, EveryWriteOfTheStoreCanFailAndNoneLeavesHalfAnOrder) {
    const Store& store = GetParam();
    store.prepare(*this);
    const std::vector<QStringList> before = ordbRows();
    const QString folder = clerk.program.folder.path();
    int room = 0;
    for (;; ++room) {
        ASSERT_LT(room, kMostWrites) << "never stored";
        disk.fillAfter(room);
        recorder().messages.clear();
        store.click(*this);
        if (store.stored(*this)) {
            break;
        }
        SCOPED_TRACE(testing::Message() << "the disk full after " << room << " writes");
        expectRefusal(*this, store);
        store.expectKept(*this);
        disk.free();
        const Restarted restarted = restartedFrom(folder);
        EXPECT_EQ(restarted.integrity, "ok");
        EXPECT_EQ(restarted.ordb, before);
        EXPECT_EQ(ordbRows(), before) << "the running program sees what was not stored";
    }
    disk.free();
    std::cout << store.name << ": refused at each of its first " << room << " writes\n";
    EXPECT_GT(room, 0);
    EXPECT_TRUE(recorder().messages.empty());
    store.expectStored(*this);
    const Restarted restarted = restartedFrom(folder);
    EXPECT_EQ(restarted.integrity, "ok");
    EXPECT_EQ(restarted.ordb, ordbRows());
    EXPECT_EQ(restarted.orders.faults, QStringList());
}

TEST_P(FullDisk, TheRetrySucceedsOnceThereIsRoomAgain) {
    const Store& store = GetParam();
    store.prepare(*this);
    disk.fill();
    store.click(*this);
    ASSERT_FALSE(store.stored(*this));
    EXPECT_GT(disk.refusedWrites(), 0);
    expectRefusal(*this, store);

    disk.free();
    recorder().messages.clear();
    store.click(*this);
    EXPECT_TRUE(store.stored(*this));
    EXPECT_TRUE(recorder().messages.empty());
    store.expectStored(*this);
}

// A click that stores under a file-size limit of nothing, so that the operating system
// refuses every write, then again without it. Runs in a child process: its checks are
// told on stderr, and it ends with 0 when they all held.
[[noreturn]] void storeUnderAFileSizeLimit(FullDisk& t, const Store& store) {
    ::testing::TestPartResultArray failures;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        store.prepare(t);
        const std::vector<QStringList> before = ordbRows();
        rlimit unlimited{};
        getrlimit(RLIMIT_FSIZE, &unlimited);
        rlimit nothing = unlimited;
        nothing.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &nothing);
        store.click(t);
        setrlimit(RLIMIT_FSIZE, &unlimited);
        EXPECT_FALSE(store.stored(t));
        expectRefusal(t, store, "size limit");
        store.expectKept(t);
        EXPECT_EQ(ordbRows(), before);

        t.recorder().messages.clear();
        store.click(t);
        EXPECT_TRUE(store.stored(t));
        EXPECT_TRUE(t.recorder().messages.empty());
        store.expectStored(t);
    }
    for (int i = 0; i < failures.size(); ++i) {
        std::cerr << failures.GetTestPartResult(i) << '\n';
    }
    std::_Exit(failures.size() == 0 ? 0 : 1);
}

// The operating system's own refusal, as a file-size limit gives it: the program must
// not end by the signal such a write raises, and tells the refusal as it tells a full
// disk's.
TEST_P(FullDisk, AFileSizeLimitIsRefusedAsWellAndTheRetrySucceeds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(storeUnderAFileSizeLimit(*this, GetParam()), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Stores, FullDisk, ::testing::ValuesIn(kStores), CaseName());

}  // namespace
