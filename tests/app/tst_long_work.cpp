// What the clerk sees while the program works: the wait cursor over a search, a store, a
// backup step and a print, and the usual cursors again once it is done.
#include <functional>
#include <ostream>
#include <set>

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include <sqlite3.h>

#include "app/OLV.h"
#include "customers/CustomerInformation.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "fulfilment/ShipOrder.h"
#include "ordering/OrderItem.h"
#include "tests/customers/CustomerClerk.h"
#include "tests/support/RecordingDialogs.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/MainWindow.h"
#include "ui/TextBox.h"

namespace {

// Looks at the cursor the clerk sees each time the engine steps through a statement, and
// each time a backup step or a print reports.
class CursorWatch {
public:
    // Data controls can share one connection, and the set then keeps its handle once. A control
    // without a recordset has no database to ask, so it is passed over.
    explicit CursorWatch(Clerk& clerk) {
        OLV& main = clerk.program.main();
        for (DataControl* data : {&main.cidata, &main.indata, &main.ordata, &main.tempdata}) {
            if (data->recordset()) {
                handles_.insert(data->recordset()->database()->handle());
            }
        }
        for (sqlite3* handle : handles_) {
            // SQLite calls back about every 10 instructions of its virtual machine, so a statement
            // that takes fewer may pass without a look. A connection holds one progress handler at
            // a time.
            sqlite3_progress_handler(handle, 10, &CursorWatch::engineStep, this);
        }
        clerk.program.dialogs.onProgress = [this](int) { look(); };
        clerk.program.dialogs.onPrint = [this] { look(); };
    }
    ~CursorWatch() {
        // The connections outlive the watch, which ends with the test's inner block while the
        // clerk lives on. A handler left in place would be called with a pointer to a dead object.
        for (sqlite3* handle : handles_) {
            sqlite3_progress_handler(handle, 0, nullptr, nullptr);
        }
    }

    // One look with the usual cursor leaves the two counts apart for good: 40 looks with a single
    // miss give 39 waiting.
    int looks = 0;
    int waiting = 0;

private:
    static int engineStep(void* watch) {
        static_cast<CursorWatch*>(watch)->look();
        // Zero lets the statement run on; any other value would make SQLite interrupt it.
        return 0;
    }
    void look() {
        ++looks;
        // Null when no override cursor is set, which counts as a look but not as waiting.
        const QCursor* cursor = QGuiApplication::overrideCursor();
        if (cursor && cursor->shape() == Qt::WaitCursor) {
            ++waiting;
        }
    }

    std::set<sqlite3*> handles_;
};

// The road to the work, then the click or menu choice that starts it.
struct Work {
    const char* name;
    // Runs before the watch exists, so the searches made on the way are not counted.
    std::function<void(CustomerClerk&)> prepare;
    std::function<void(CustomerClerk&)> start;
};

void PrintTo(const Work& c, std::ostream* out) {
    *out << c.name;
}

// Return takes the row highlighted when the result list comes up, so the number given must bring
// the wanted order there. The form stays in the registry, where the start steps look it up again.
ShipOrder& chooseOrder(CustomerClerk& clerk, const char* number) {
    clerk.program.menu("mnu_ship_order").trigger();
    ShipOrder& form = *forms.loaded<ShipOrder>();
    clerk.type(form.tf_order_number, number);
    clerk.click(form.pb_search);
    clerk.press(Qt::Key_Return);
    return form;
}

// clang-format off
const Work kWork[] = {
    {"a customer search",
     [](CustomerClerk& clerk) { clerk.type(clerk.form.tf_last_name, "smi"); },
     [](CustomerClerk& clerk) { clerk.click(clerk.form.pb_search); }},
    {"storing a new customer",
     [](CustomerClerk& clerk) {
         clerk.typeCustomer({"ANN", "BAKER", "1 MILL ROAD", "", "SPRINGFIELD", "IL", "62701", "2175550100"});
     },
     [](CustomerClerk& clerk) { clerk.click(clerk.form.pb_update); }},
    {"storing an item line",
     [](CustomerClerk& clerk) {
         clerk.startOrder("SMIJ01");
         clerk.chooseItem(1001);
         clerk.type(clerk.orderForm().tf_quantity, "2");
     },
     [](CustomerClerk& clerk) { clerk.click(clerk.orderForm().pb_order_item); }},
    {"shipping an order",
     [](CustomerClerk& clerk) { chooseOrder(clerk, "JOHR01-01"); },
     [](CustomerClerk& clerk) { clerk.click(forms.loaded<ShipOrder>()->pb_ship_it); }},
    {"a backup step",
     [](CustomerClerk& clerk) { clerk.program.dialogs.saveAs = clerk.program.folder.filePath("copy.mdb"); },
     [](CustomerClerk& clerk) { clerk.program.menu("mnu_backup").trigger(); }},
    {"printing a pick list",
     [](CustomerClerk& clerk) {
         chooseOrder(clerk, "JOHR01-01");
         clerk.program.dialogs.printTo = clerk.program.folder.filePath("pick.pdf");
     },
     [](CustomerClerk& clerk) { clerk.click(forms.loaded<ShipOrder>()->pb_print_pick_list); }},
};
// clang-format on

class LongWork : public ::testing::TestWithParam<Work> {};

TEST_P(LongWork, ShowsTheWaitCursorUntilItIsDone) {
    const Work& c = GetParam();
    CustomerClerk clerk;
    c.prepare(clerk);
    // A wait cursor left over from the preparation would make the looks below pass without the
    // work having set it.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        CursorWatch watch(clerk);
        c.start(clerk);
        // With no looks at all, the comparison below would hold as 0 equals 0 and prove nothing.
        ASSERT_GT(watch.looks, 0) << "the work reached the engine, the backup or the printer";
        EXPECT_EQ(watch.waiting, watch.looks) << "looks at the cursor: " << watch.looks;
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the usual cursors once it is done";
}

INSTANTIATE_TEST_SUITE_P(Roads, LongWork, ::testing::ValuesIn(kWork), CaseName());

}  // namespace
