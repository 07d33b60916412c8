// What the four search dialogs share, tried through each of them on the demo file: the
// clerk's keys in the list, and what Select then takes.
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QTest>

#include "common/SearchDialog.h"
#include "customers/CustomerInformation.h"
#include "customers/CustomerSearch.h"
#include "fulfilment/OrderLineSearch.h"
#include "fulfilment/ShipOrder.h"
#include "fulfilment/ShipStatus.h"
#include "ordering/ItemSearch.h"
#include "ordering/OrderItem.h"
#include "tests/customers/CustomerClerk.h"
#include "tests/fulfilment/FulfilmentClerk.h"
#include "tests/support/DatabaseFile.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/Grid.h"
#include "ui/MainWindow.h"
#include "ui/TextBox.h"

namespace {

enum class Dialog { Customers, Items, Orders, Statuses };

const char* nameOf(Dialog dialog) {
    switch (dialog) {
        case Dialog::Customers:
            return "Customers";
        case Dialog::Items:
            return "Items";
        case Dialog::Orders:
            return "Orders";
        case Dialog::Statuses:
            return "Statuses";
    }
    return "";
}

const Dialog kDialogs[] = {Dialog::Customers, Dialog::Items, Dialog::Orders, Dialog::Statuses};

// A search dialog open on a list longer than it shows, the box of its owner form that
// Select fills with the chosen row's number, and the box the clerk types into next.
struct OpenSearch {
    std::unique_ptr<Clerk> clerk;
    SearchDialog* dialog = nullptr;
    std::function<QString()> chosen;
    TextBox* typedNext = nullptr;
};

OpenSearch openSearch(Dialog dialog) {
    OpenSearch open;
    switch (dialog) {
        case Dialog::Customers: {
            auto clerk = std::make_unique<CustomerClerk>();
            storeCustomers({"ZZZA01", "ZZZB01", "ZZZC01", "ZZZD01", "ZZZE01", "ZZZF01", "ZZZG01",
                            "ZZZH01", "ZZZI01", "ZZZJ01"});
            open.dialog = clerk->search("", "", "");
            open.chosen = [&form = clerk->form] { return form.tf_customer_number->Text(); };
            open.typedNext = clerk->form.tf_first_name;
            open.clerk = std::move(clerk);
            break;
        }
        case Dialog::Items: {
            auto clerk = std::make_unique<Clerk>(WorkFolder::Demo);
            OrderItem& form = clerk->startOrder("SMIJ01");
            open.dialog = clerk->searchItems("", "");
            open.chosen = [&form] { return form.tf_item_number->Text(); };
            open.typedNext = form.tf_quantity;
            open.clerk = std::move(clerk);
            break;
        }
        case Dialog::Orders:
        case Dialog::Statuses: {
            auto clerk = std::make_unique<FulfilmentClerk>();
            std::vector<StoredLine> lines;
            for (const char* order :
                 {"ZZZA01-01", "ZZZB01-01", "ZZZC01-01", "ZZZD01-01", "ZZZE01-01", "ZZZF01-01",
                  "ZZZG01-01", "ZZZH01-01", "ZZZI01-01", "ZZZJ01-01"}) {
                lines.push_back({order, 1001});
            }
            storeLines(lines);
            if (dialog == Dialog::Orders) {
                ShipOrder& form = clerk->openShipOrder();
                open.dialog = clerk->searchOrders("");
                open.chosen = [&form] { return form.tf_order_number->Text(); };
                open.typedNext = form.tf_order_number;
            } else {
                ShipStatus& form = clerk->openShipStatus();
                open.dialog = clerk->searchStatus("");
                open.chosen = [&form] { return form.tf_order_number->Text(); };
                open.typedNext = form.tf_order_number;
            }
            open.clerk = std::move(clerk);
            break;
        }
    }
    return open;
}

// The rows the clerk sees highlighted.
std::vector<int> highlightedRows(const Grid& grid) {
    std::vector<int> rows;
    for (const QModelIndex& index : grid.selectionModel()->selectedRows(1)) {
        rows.push_back(index.row() + 1);
    }
    return rows;
}

// How many rows a page key moves by: as many as the list shows whole.
int rowsShown(const Grid& grid) {
    return grid.viewport()->height() / grid.rowHeight(0);
}

// Keys pressed from the first row; the row they leave highlighted, counted from the first
// (positive) or from the last (negative), a page counting as rowsShown rows.
struct Keys {
    const char* name;
    std::vector<Qt::Key> keys;
    int fromFirst;
    int pages;
};

// clang-format off
const Keys kKeys[] = {
    //  name             keys                                          row  pages
    {"Down",         {Qt::Key_Down},                                   2,   0},
    {"DownDownUp",   {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up},         2,   0},
    {"PageDown",     {Qt::Key_PageDown},                               1,   1},
    {"EndPageUp",    {Qt::Key_End, Qt::Key_PageUp},                   -1,  -1},
    {"End",          {Qt::Key_End},                                   -1,   0},
    {"EndHome",      {Qt::Key_End, Qt::Key_Home},                      1,   0},
};
// clang-format on

struct KeysInList {
    Dialog dialog;
    Keys keys;
};

void PrintTo(const KeysInList& c, std::ostream* out) {
    *out << nameOf(c.dialog) << " " << c.keys.name;
}

class SearchListKeys : public ::testing::TestWithParam<KeysInList> {};

TEST_P(SearchListKeys, MoveTheHighlightAndEnterSelectsTheHighlightedRow) {
    const KeysInList& c = GetParam();
    OpenSearch open = openSearch(c.dialog);
    ASSERT_NE(open.dialog, nullptr);
    Grid& grid = *open.dialog->search_grid;
    const int last = grid.Rows() - 1;
    ASSERT_GT(last, rowsShown(grid) + 2) << "the list must be longer than a page";
    ASSERT_EQ(QApplication::focusWidget(), &grid) << "the list takes the keys at once";

    for (const Qt::Key key : c.keys.keys) {
        open.clerk->press(key);
        ASSERT_EQ(highlightedRows(grid).size(), 1u) << "the highlight stays on one row";
    }
    const int expected = (c.keys.fromFirst > 0 ? c.keys.fromFirst : last + 1 + c.keys.fromFirst) +
                         c.keys.pages * rowsShown(grid);
    EXPECT_EQ(highlightedRows(grid), std::vector<int>{expected});
    EXPECT_EQ(grid.SelStartRow(), expected);
    const QString number = grid.TextMatrix(expected, 1);

    open.clerk->press(Qt::Key_Return);

    EXPECT_EQ(forms.byName(open.dialog->Name()), nullptr) << "Select closed the dialog";
    EXPECT_EQ(open.chosen(), number);
}

std::vector<KeysInList> everyDialogAndKeys() {
    std::vector<KeysInList> cases;
    for (const Dialog dialog : kDialogs) {
        for (const Keys& keys : kKeys) {
            cases.push_back({dialog, keys});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, SearchListKeys, ::testing::ValuesIn(everyDialogAndKeys()),
                         [](const ::testing::TestParamInfo<KeysInList>& info) {
                             return std::string(nameOf(info.param.dialog)) + info.param.keys.name;
                         });

std::string dialogName(const ::testing::TestParamInfo<Dialog>& info) {
    return nameOf(info.param);
}

class SearchFocus : public ::testing::TestWithParam<Dialog> {};

// The clerk searched with a click on Search; after Select the next keys go into the box
// where the work goes on, never to the dialog that went or to the button.
TEST_P(SearchFocus, AfterSelectTheKeysGoToTheBoxTheClerkTypesIntoNext) {
    OpenSearch open = openSearch(GetParam());
    ASSERT_NE(open.dialog, nullptr);
    open.clerk->press(Qt::Key_Return);
    ASSERT_EQ(forms.byName(open.dialog->Name()), nullptr);
    QCoreApplication::processEvents();
    const QString before = open.typedNext->Text();

    open.clerk->press(Qt::Key_7);

    EXPECT_EQ(QApplication::focusWidget(), open.typedNext);
    EXPECT_EQ(open.typedNext->Text().count('7'), before.count('7') + 1);
}

// After Cancel the keys go back to the owner form, not into the list that went.
TEST_P(SearchFocus, AfterCancelTheKeysGoBackToTheOwnerForm) {
    OpenSearch open = openSearch(GetParam());
    ASSERT_NE(open.dialog, nullptr);
    Form* owner = Form::of(open.typedNext);
    open.clerk->click(open.dialog->pb_cancel);
    QCoreApplication::processEvents();
    EXPECT_EQ(Form::of(QApplication::focusWidget()), owner);
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, SearchFocus, ::testing::ValuesIn(kDialogs), dialogName);

// A click, then the keys from the clicked row; the Select button takes the same row as
// Enter does.
TEST(SearchListKeys, KeysMoveOnFromTheClickedRowAndSelectTakesTheHighlightedOne) {
    OpenSearch open = openSearch(Dialog::Customers);
    ASSERT_NE(open.dialog, nullptr);
    Grid& grid = *open.dialog->search_grid;
    open.clerk->clickRow(grid, 4);
    open.clerk->press(Qt::Key_Down);
    open.clerk->press(Qt::Key_Down);
    EXPECT_EQ(highlightedRows(grid), std::vector<int>{6});
    const QString number = grid.TextMatrix(6, 1);
    open.clerk->click(open.dialog->pb_select);
    EXPECT_EQ(open.chosen(), number);
}

// The roads the wrong row spoiled: the item ordered and the order shipped are the rows
// the keys highlighted, as the file holds them afterwards.
TEST(SearchListKeys, TheItemOrderedIsTheOneTheKeysHighlighted) {
    OpenSearch open = openSearch(Dialog::Items);
    ASSERT_NE(open.dialog, nullptr);
    const QString item = open.dialog->search_grid->TextMatrix(3, 1);
    open.clerk->press(Qt::Key_Down);
    open.clerk->press(Qt::Key_Down);
    open.clerk->press(Qt::Key_Return);
    OrderItem& form = open.clerk->orderForm();
    open.clerk->type(form.tf_quantity, "2");
    open.clerk->click(form.pb_order_item);

    const StoredRecords lines = storedRecords(
        QStringLiteral("SELECT item_number, quantity FROM ordb WHERE customer_number = 'SMIJ01' "
                       "AND order_number <> 'SMIJ01-01'"));
    ASSERT_EQ(lines.rows.size(), 1u);
    EXPECT_EQ(lines.rows[0][0].text(), item);
    EXPECT_EQ(lines.rows[0][1].text(), "2");
}

TEST(SearchListKeys, TheOrderShippedIsTheOneTheKeysHighlighted) {
    OpenSearch open = openSearch(Dialog::Orders);
    ASSERT_NE(open.dialog, nullptr);
    const Grid& grid = *open.dialog->search_grid;
    const QString order = grid.TextMatrix(grid.Rows() - 2, 1);
    ASSERT_EQ(order, "ZZZI01-01");
    open.clerk->press(Qt::Key_End);
    open.clerk->press(Qt::Key_Up);
    open.clerk->press(Qt::Key_Return);
    ShipOrder& form = *forms.loaded<ShipOrder>();
    ASSERT_TRUE(form.pb_ship_it->isEnabled());
    open.clerk->click(form.pb_ship_it);

    const StoredRecords shipped =
        storedRecords(QStringLiteral("SELECT order_number FROM ordb WHERE status = 'SHIPPED   ' "
                                     "AND substr(order_number, 1, 3) = 'ZZZ'"));
    ASSERT_EQ(shipped.rows.size(), 1u) << "the order has one line";
    EXPECT_EQ(shipped.rows[0][0].text(), order);
}

}  // namespace
