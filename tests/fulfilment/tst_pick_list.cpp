// "Print Pick &List" on the ship order form: the order in the box on paper, with where it
// goes and every line's item, name, place and quantity, and the file left as it was.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>

#include "app/OLV.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "fulfilment/OrderLineSearch.h"
#include "fulfilment/ShipOrder.h"
#include "tests/fulfilment/FulfilmentClerk.h"
#include "tests/support/FormChecks.h"
#include "tests/support/PdfText.h"
#include "tests/support/RecordingDialogs.h"
#include "tests/support/RecordingServices.h"
#include "ui/Button.h"
#include "ui/TextBox.h"

namespace {

struct Item {
    int number;
    QString name;
    QString location;
};

// Items of the sample inventory, as indb holds them.
std::vector<Item> someItems(int count) {
    // Rows come in ascending item number, so a given count yields the same items for as long as
    // the inventory is unchanged. The caller takes the names and places from here instead of
    // writing them into the test.
    const auto items = Database::open(QStringLiteral("olv.mdb"))
                           ->OpenRecordset(QStringLiteral(
                               "SELECT * from indb where location <> '' ORDER BY item_number"));
    std::vector<Item> found;
    // The recordset advances together with the counter, and each row's fields are copied before
    // the move to the next.
    for (int i = 0; i < count; ++i, items->MoveNext()) {
        found.push_back({static_cast<int>(items->Fields("item_number").toInteger()),
                         items->Fields("short_description").text(),
                         items->Fields("location").text()});
    }
    return found;
}

}  // namespace

TEST(PrintPickList, PrintsTheOrderShownWithItsAddressAndEveryLineAndWritesNothing) {
    FulfilmentClerk clerk;
    const std::vector<Item> items = someItems(3);
    // Two lines belong to the order to be printed, with quantities 3 and 5. The third differs only
    // in the suffix of its number, so it would turn up on paper if lines were matched by WEST01
    // alone. The apostrophe in the address must survive both storing and printing.
    storeLines({{"WEST01-01", items[0].number, 3, "PENDING   ", "9 O'HARA LANE"},
                {"WEST01-01", items[1].number, 5, "PENDING   ", "9 O'HARA LANE"},
                {"WEST01-02", items[2].number, 7, "PENDING   ", "9 O'HARA LANE"}});
    // Taken after the lines are stored, so that only what the form does afterwards can make a
    // difference.
    const auto ordb = tableSnapshot("ordb");
    ShipOrder& form = clerk.openShipOrder();
    OrderLineSearch* search = clerk.searchOrders("WEST01-01");
    ASSERT_NE(search, nullptr);
    clerk.select(*search);
    ASSERT_TRUE(form.pb_print_pick_list->isEnabled());

    const QString pdf = clerk.program.folder.filePath("pick.pdf");
    clerk.program.dialogs.printTo = pdf;
    // Qt acts on a shortcut only in the active window. Without this wait, Alt+L could be lost and
    // the test would fail for a reason unrelated to printing.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_L, Qt::AltModifier);

    // Checked before the PDF is read, so that a print that never started is reported as such and
    // not as missing text.
    ASSERT_EQ(clerk.program.dialogs.printedTitles, QStringList{"Pick List"});
    const QString text = pdfText(pdf);
    for (const char* expected : {"Pick List", "WEST01-01", "JANE SMITH", "9 O'HARA LANE",
                                 "SPRINGFIELD, IL 62701", "PENDING", "2024-06-15"}) {
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    }
    // Each row is looked for as a whole, so the right item beside another item's quantity or place
    // doesn't pass.
    for (const auto& [item, quantity] : {std::pair{items[0], 3}, std::pair{items[1], 5}}) {
        EXPECT_TRUE(text.contains(printedRow(
            {QString::number(item.number), item.name, item.location, QString::number(quantity)})))
            << item.name.toStdString() << "\n"
            << text.toStdString();
    }
    EXPECT_FALSE(text.contains("WEST01-02"));
    EXPECT_FALSE(text.contains(items[2].name)) << "a line of another order";
    // The word boundary stops a longer number such as 21 from passing as 2.
    EXPECT_TRUE(text.contains(QRegularExpression("Lines:\\s+2\\b")));
    // This is the sum of the quantities, 3 + 5 = 8. Counting the other order's 7 as well would
    // give 15.
    EXPECT_TRUE(text.contains(QRegularExpression("Items:\\s+8\\b")));
    EXPECT_TRUE(clerk.program.recorder.messages.empty());
    EXPECT_EQ(tableSnapshot("ordb"), ordb);
}

TEST(PrintPickList, IsOfferedForANumberInTheBoxAndSaysWhenItHasNoLines) {
    FulfilmentClerk clerk;
    ShipOrder& form = clerk.openShipOrder();
    EXPECT_FALSE(form.pb_print_pick_list->isEnabled());
    // Typing a number is enough to enable the button, with no search made. Whether the order has
    // lines is found out only on printing.
    clerk.retype(form.tf_order_number, "NONE99-01");
    ASSERT_TRUE(form.pb_print_pick_list->isEnabled());
    clerk.program.dialogs.printTo = clerk.program.folder.filePath("none.pdf");
    clerk.click(form.pb_print_pick_list);

    EXPECT_TRUE(clerk.program.dialogs.printedTitles.isEmpty());
    ASSERT_EQ(clerk.program.recorder.messages.size(), 1u);
    EXPECT_EQ(clerk.program.recorder.messages[0].text,
              "Order NONE99-01 has no lines; no pick list was printed.");
    EXPECT_EQ(clerk.program.recorder.messages[0].style, MB_ICONWARNING);

    // The text is set from code this time, so the button has to follow the content of the box and
    // not just key presses.
    form.tf_order_number->setText("");
    EXPECT_FALSE(form.pb_print_pick_list->isEnabled());
}

TEST(PrintPickList, TakesFreeRoomAndAnAccessKeyNothingElseUses) {
    FulfilmentClerk clerk;
    ShipOrder& form = clerk.openShipOrder();
    // The overlapping controls are listed in the failure message, so a layout change shows at once
    // what it ran into.
    EXPECT_TRUE(controlsOverlapping(*form.pb_print_pick_list).isEmpty())
        << controlsOverlapping(*form.pb_print_pick_list).join(", ").toStdString();
    EXPECT_TRUE(form.rect().contains(form.pb_print_pick_list->geometry()));
    EXPECT_TRUE(accessKeyClashes(form).isEmpty())
        << accessKeyClashes(form).join("; ").toStdString();
    // The menu bar is checked apart from the form because its menus answer to Alt keys in the same
    // window.
    EXPECT_TRUE(captionsWithAccessKey(*clerk.program.main().menuBar(), 'L').isEmpty());
}
