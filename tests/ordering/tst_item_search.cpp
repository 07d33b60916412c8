/*
 * Drives the item search of the running program as a clerk would, then checks what the forms, the
 * recorded messages and indata hold. An OrderClerk starts an order for a customer, searchItems
 * enters the terms and returns the dialog, or null when it has unloaded itself, and Select carries
 * the chosen row back into the order-item form. Damage to the database, its rows or the pictures
 * is done after the order has started, so the program meets it while at work. The search borrows
 * indata from the main form, and several tests check the state in which it is handed back.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>

#include "app/OLV.h"
#include "customers/CustomerInformation.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "ordering/ItemSearch.h"
#include "ordering/OrderItem.h"
#include "tests/ordering/OrderClerk.h"
#include "tests/support/FileDamage.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/RecordingServices.h"
#include "tools/SampleInventory.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/Grid.h"
#include "ui/PictureBox.h"
#include "ui/TextArea.h"
#include "ui/TextBox.h"

namespace {

// The numbers keep the order of sampleInventory(), and the grid is compared with them as a list,
// so the sample has to be in number order. The call runs while kTerms is being initialised, before
// main.
QStringList everyItemNumber() {
    QStringList numbers;
    for (const SampleItem& item : sampleInventory()) {
        numbers << QString::number(item.number);
    }
    return numbers;
}

// Changes olv.mdb in the current folder behind the forms, so that a row can differ from what an
// open dialog still lists.
void changeInventory(const QString& sql) {
    Database::open(QStringLiteral("olv.mdb"))->execute(sql);
}

// Terms typed into the order-item form and the items listed for them; none listed
// means that the search reports that none matches.
struct Terms {
    const char* name;
    const char* number;
    const char* itemName;
    QStringList listed;
};

// GoogleTest finds this overload through the namespace of Terms; without it a failing case would
// be printed as raw bytes.
void PrintTo(const Terms& t, std::ostream* out) {
    *out << t.name;
}

// clang-format off
const Terms kTerms[] = {
    {"nothing typed lists every item",    "",     "",           everyItemNumber()},
    {"a number anywhere in the number",   "12",   "",           {"1012", "1203", "1212", "2012", "2112", "3012", "3112", "4012", "4120"}},
    {"a name anywhere, in any case",      "",     "GaRdEn",     {"1001", "1002", "1003", "1012", "1020", "1110", "1115", "1203"}},
    {"both terms must hold",              "12",   "garden",     {"1012", "1203"}},
    {"a quote searches for itself",       "",     "gardener's", {"1203"}},
    {"a quote alone",                     "",     "'",          {"1203"}},
    {"a quote closing the text",          "",     "x' OR 'a' LIKE 'a", {}},
    {"a quote in the number",             "1'",   "",           {}},
    {"a name nothing has",                "",     "zz",         {}},
    {"a number nothing has",              "9999", "",           {}},
    {"an unterminated bracket",           "",     "[",          {}},
    {"a bracket in the number",           "[1",   "",           {}},
};
// clang-format on

class SearchTerms : public ::testing::TestWithParam<Terms> {};

TEST_P(SearchTerms, ListMatchingItemsInNumberOrder) {
    const Terms& terms = GetParam();
    OrderClerk clerk;
    OrderItem& form = clerk.startOrder("GARM01");
    // The result is null when no dialog stays open, which is how the two halves of this test are
    // told apart below.
    ItemSearch* search = clerk.searchItems(terms.number, terms.itemName);
    const std::vector<RecordingServices::Message>& messages = clerk.program.recorder.messages;

    if (terms.listed.isEmpty()) {
        EXPECT_EQ(search, nullptr) << "the dialog unloads itself";
        // This must stop the test on a wrong count, because the next lines index the first
        // message.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "No products meet search criteria");
        EXPECT_EQ(messages[0].style, 0x30);
        EXPECT_EQ(messages[0].title, "Search Failure");
        // The terms stay in the form after a failed search, so the clerk can correct them instead
        // of typing them again.
        EXPECT_EQ(form.tf_item_number->Text(), terms.number);
        EXPECT_EQ(form.tf_item_name->Text(), terms.itemName);
        EXPECT_TRUE(form.pb_search->isEnabled());
        // A pattern the engine refused leaves indata able to refresh what it holds.
        EXPECT_NO_THROW(clerk.program.main().indata.Refresh());
        return;
    }
    ASSERT_NE(search, nullptr);
    // The text after << is evaluated only when the check fails, and then there is a first message
    // to index.
    EXPECT_TRUE(messages.empty()) << messages[0].text.toStdString();
    EXPECT_EQ(gridColumn(*search->search_grid, 1), terms.listed);
    EXPECT_TRUE(form.Visible()) << "the order-item form stays as it was";
    EXPECT_TRUE(form.pb_search->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Typed, SearchTerms, ::testing::ValuesIn(kTerms), CaseName());

TEST(ItemSearchGrid, ShowsNumberNamePriceAndStockUnderCaptions) {
    OrderClerk clerk;
    clerk.startOrder("GARM01");
    ItemSearch* search = clerk.searchItems("", "lamp");
    ASSERT_NE(search, nullptr);
    const Grid& grid = *search->search_grid;
    // Two lamps and the caption row make three rows; the fifth column is the blank one at the
    // left, so the data starts at column 1.
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Cols(), 5);
    const QStringList captions = {grid.TextMatrix(0, 1), grid.TextMatrix(0, 2),
                                  grid.TextMatrix(0, 3), grid.TextMatrix(0, 4)};
    EXPECT_EQ(captions, QStringList({"Item No.", "Item Name", "Unit Price", "Qty. in Stock"}));
    EXPECT_EQ(gridColumn(grid, 1), QStringList({"3040", "4150"}));
    EXPECT_EQ(gridColumn(grid, 2), QStringList({"Table Lamp", "Work Lamp"}));
    // The price is shown as the number stands, 45.9 and not 45.90 or $ 45.90.
    EXPECT_EQ(gridColumn(grid, 3), QStringList({"45.9", "31"})) << "plain text, no money form";
    EXPECT_EQ(gridColumn(grid, 4), QStringList({"10", "7"}));
    EXPECT_EQ(grid.TextMatrix(1, 0), "");
    const int alignments[] = {grid.ColAlignment(1), grid.ColAlignment(2), grid.ColAlignment(3),
                              grid.ColAlignment(4)};
    EXPECT_EQ(std::vector<int>(std::begin(alignments), std::end(alignments)),
              std::vector<int>({2, 0, 1, 1}));
}

TEST(ItemSearchGrid, TheNameColumnNarrowsFromSixRowsOn) {
    struct {
        const char* number;
        const char* name;
        int rows;
        // The first two cases sit on either side of the step: five items leave the name column at
        // 3000, six bring it to 2850. The third lists the whole sample of 34.
        int width;
    } const cases[] = {{"3", "ee", 5, 3000}, {"", "ee", 6, 2850}, {"", "", 34, 2850}};
    for (const auto& c : cases) {
        OrderClerk clerk;
        clerk.startOrder("GARM01");
        ItemSearch* search = clerk.searchItems(c.number, c.name);
        ASSERT_NE(search, nullptr);
        const Grid& grid = *search->search_grid;
        // The caption row is taken off before counting. Checking the count first keeps a change in
        // the sample inventory from quietly moving a case away from the step.
        ASSERT_EQ(grid.Rows() - 1, c.rows);
        EXPECT_EQ(grid.ColWidth(2), c.width) << c.rows << " rows";
        const int others[] = {grid.ColWidth(0), grid.ColWidth(1), grid.ColWidth(3),
                              grid.ColWidth(4)};
        EXPECT_EQ(std::vector<int>(std::begin(others), std::end(others)),
                  std::vector<int>({290, 1000, 1000, 1000}));
    }
}

TEST(ItemSearchGrid, ASearchFromTheOpenDialogReplacesTheList) {
    OrderClerk clerk;
    OrderItem& form = clerk.startOrder("GARM01");
    ASSERT_NE(clerk.searchItems("", "garden"), nullptr);
    // The field is emptied first so that lamp is the whole term of the second search.
    form.tf_item_name->setText("");
    ItemSearch* search = clerk.searchItems("", "lamp");
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(gridColumn(*search->search_grid, 1), QStringList({"3040", "4150"}));
    // The eight garden items had called for the narrow column, so the two lamps also show that the
    // width is set anew for each list and goes back to 3000.
    EXPECT_EQ(search->search_grid->ColWidth(2), 3000);
}

// A file damaged while the program runs: the search says it could not read the items,
// never that none matches, and indata keeps the source of the recordset it still has.
TEST(ItemSearchFailure, AnEngineErrorIsReportedAsSuchNotAsNoProducts) {
    OrderClerk clerk;
    OrderItem& form = clerk.startOrder("GARM01");
    DataControl& indata = clerk.program.main().indata;
    // The source is copied before the damage, since indata itself is what the failed search might
    // change.
    const QString before = indata.RecordSource;
    damageTable("indb");

    EXPECT_EQ(clerk.searchItems("", "lamp"), nullptr) << "the dialog unloads itself";

    const std::vector<RecordingServices::Message>& messages = clerk.program.recorder.messages;
    ASSERT_EQ(messages.size(), 1u);
    // Only the first line is compared; what may follow it after the line break is left open.
    EXPECT_EQ(messages[0].text.split("\r\n").first(),
              "The items could not be searched: the database file is damaged.");
    // The title is the same as for a search without a match, so the text and the style, 0x10 here
    // against 0x30 there, tell the two apart.
    EXPECT_EQ(messages[0].style, 0x10);
    EXPECT_EQ(messages[0].title, "Search Failure");
    EXPECT_EQ(indata.RecordSource, before);
    EXPECT_EQ(form.tf_item_name->Text(), "lamp");
}

// Each test starts with an order open for GARM01. The members are initialised in the order they
// are declared, so clerk has to stay first: form and messages refer to things reached through it.
// Because messages is a reference, it shows what is recorded later too.
class ItemChoice : public ::testing::Test {
protected:
    OrderClerk clerk;
    OrderItem& form = clerk.startOrder("GARM01");
    const std::vector<RecordingServices::Message>& messages = clerk.program.recorder.messages;

    // The texts of the item area and the description, in the form's order.
    QStringList itemArea() const {
        return {form.tf_item_name->Text(),       form.tf_item_number->Text(),
                form.tf_unit_price->Text(),      form.tf_quantity->Text(),
                form.tf_number_in_stock->Text(), form.tf_description->Text()};
    }
};

TEST_F(ItemChoice, SelectBringsTheItemWithItsPictureAndAwaitsTheQuantity) {
    ItemSearch* search = clerk.searchItems("", "garden");
    ASSERT_NE(search, nullptr);
    // Row 0 holds the captions, so row 4 is the fourth garden item, 1012.
    clerk.clickRow(*search->search_grid, 4);
    clerk.click(search->pb_select);

    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(forms.loaded<ItemSearch>(), nullptr);
    EXPECT_EQ(itemArea(), QStringList({"Garden Rake", "1012", "24.75", "", "12",
                                       "Fourteen-tine bow rake with a fibreglass handle."}));
    EXPECT_TRUE(form.item_picture->hasPicture());
    EXPECT_EQ(form.item_picture->Picture(), "items/1012.bmp");

    // Item chosen: only the quantity is open, and it has the focus.
    EXPECT_FALSE(form.tf_item_name->isEnabled());
    EXPECT_FALSE(form.tf_item_number->isEnabled());
    EXPECT_TRUE(form.tf_quantity->isEnabled());
    EXPECT_FALSE(form.pb_search->isEnabled());
    EXPECT_TRUE(form.pb_clear->isEnabled());
    EXPECT_FALSE(form.pb_order_item->isEnabled());
    // Search is disabled here but still the default button; the order button takes that role only
    // once a quantity is typed.
    EXPECT_TRUE(form.pb_search->Default());
    EXPECT_EQ(QApplication::focusWidget(), form.tf_quantity);

    // indata is back on the whole inventory, current on the chosen item.
    const DataControl& indata = clerk.program.main().indata;
    // The search had narrowed the rows to its matches. The whole inventory must be back, and the
    // chosen item must be found again among its 34 rows, because fields such as location are read
    // from the current row and not from the form.
    EXPECT_EQ(indata.RecordSource, "SELECT * from indb");
    EXPECT_EQ(indata.recordset()->RecordCount(), 34);
    EXPECT_EQ(indata.recordset()->Fields("item_number").text(), "1012");
    EXPECT_EQ(indata.recordset()->Fields("location").text(), "A2-07");

    // Typing the quantity makes the line ready; Enter would store it.
    clerk.type(form.tf_quantity, "2");
    EXPECT_TRUE(form.pb_order_item->isEnabled());
    EXPECT_TRUE(form.pb_order_item->Default());
}

TEST_F(ItemChoice, SelectWithoutAClickTakesTheFirstRow) {
    ItemSearch* search = clerk.searchItems("", "lamp");
    ASSERT_NE(search, nullptr);
    clerk.click(search->pb_select);
    EXPECT_EQ(form.tf_item_number->Text(), "3040");
}

TEST_F(ItemChoice, AnItemWithoutAPictureNameLeavesThePictureBoxEmpty) {
    clerk.chooseItem(3300);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(form.tf_item_name->Text(), "Gift Card");
    EXPECT_FALSE(form.item_picture->hasPicture());
    EXPECT_TRUE(form.tf_quantity->isEnabled());
}

TEST_F(ItemChoice, APictureThatCannotBeReadIsLeftOut) {
    // Two kinds of unreadable file: one whose bytes are no picture, and one of no bytes at all,
    // since writing the empty text leaves the truncated file at length zero.
    for (const char* broken : {"not a picture", ""}) {
        QFile file(clerk.program.folder.filePath("items/1001.bmp"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(broken);
        // Closing writes out the buffered bytes; the program would otherwise find an empty file in
        // both rounds.
        file.close();
        clerk.chooseItem(1001);
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(form.tf_item_name->Text(), "Garden Trowel");
        EXPECT_FALSE(form.item_picture->hasPicture());
        EXPECT_TRUE(form.tf_quantity->isEnabled());
        // Once an item is chosen the search is disabled, so the form is cleared before the next
        // round chooses again.
        clerk.click(form.pb_clear);
    }
    // The third kind of failure is a file that does not exist, though the item still names it.
    ASSERT_TRUE(QFile::remove(clerk.program.folder.filePath("items/1001.bmp")));
    clerk.chooseItem(1001);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(form.tf_item_number->Text(), "1001");
    EXPECT_FALSE(form.item_picture->hasPicture());
}

// A named pipe in place of the picture would make a plain read wait for ever, and a picture
// of twenty million pixels is no picture for the box: Select goes on without either.
TEST_F(ItemChoice, APictureThatIsNoRegularFileOrTooLargeIsLeftOut) {
    const QString picture = clerk.program.folder.filePath("items/1001.bmp");
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "a named pipe" : "5000 by 4000 pixels");
        // Declared outside the branch so that the pipe lives through the Select below and ends
        // with this round.
        std::optional<NamedPipe> namedPipe;
        if (pipe) {
            namedPipe.emplace(picture);
        } else {
            // At one bit per pixel, twenty million pixels take about 2.5 MB in memory. The even
            // colour compresses to a small PNG, so this picture is large in pixels and not in
            // bytes.
            QImage huge(5000, 4000, QImage::Format_Mono);
            huge.fill(0);
            ASSERT_TRUE(huge.save(picture, "PNG"));
        }
        clerk.chooseItem(1001);
        // The second round has no pipe, and the && then skips the question.
        EXPECT_FALSE(namedPipe && namedPipe->readerWaited());
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(form.tf_item_number->Text(), "1001");
        EXPECT_FALSE(form.item_picture->hasPicture());
        EXPECT_TRUE(form.tf_quantity->isEnabled());
        clerk.click(form.pb_clear);
    }
}

TEST_F(ItemChoice, FieldsWithoutAValueShowAsEmptyText) {
    changeInventory(
        "UPDATE indb SET long_description = NULL, number_in_stock = NULL WHERE item_number = 1002");
    clerk.chooseItem(1002);
    EXPECT_EQ(itemArea(), QStringList({"Garden Gloves", "1002", "12.5", "", "", ""}));
    clerk.type(form.tf_quantity, "1");
    // The quantity alone is not enough: with the stock field empty the order button stays
    // disabled.
    EXPECT_FALSE(form.pb_order_item->isEnabled()) << "a line needs the stock shown";
}

TEST_F(ItemChoice, AnItemGoneFromTheInventoryChangesNothing) {
    ItemSearch* search = clerk.searchItems("", "lamp");
    ASSERT_NE(search, nullptr);
    // The row is deleted after the dialog has listed it, so row 2 still shows 4150 and only Select
    // can notice that it is gone.
    changeInventory("DELETE FROM indb WHERE item_number = 4150");
    clerk.clickRow(*search->search_grid, 2);
    clerk.click(search->pb_select);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Item 4150 is no longer in the inventory; choose another");
    EXPECT_EQ(messages[0].style, 0x30);
    // The item area still holds just the typed term, so nothing of the lost item was copied before
    // the check failed.
    EXPECT_EQ(itemArea(), QStringList({"lamp", "", "", "", "", ""}));
    EXPECT_TRUE(form.tf_item_name->isEnabled());
    EXPECT_FALSE(form.tf_quantity->isEnabled());
    EXPECT_TRUE(form.pb_search->isEnabled());
    // The clerk may still choose another.
    ASSERT_EQ(forms.loaded<ItemSearch>(), search);
    clerk.clickRow(*search->search_grid, 1);
    clerk.click(search->pb_select);
    EXPECT_EQ(form.tf_item_number->Text(), "3040");
}

TEST_F(ItemChoice, CancelKeepsTheSearchTerms) {
    ItemSearch* search = clerk.searchItems("12", "garden");
    ASSERT_NE(search, nullptr);
    clerk.click(search->pb_cancel);
    EXPECT_EQ(forms.loaded<ItemSearch>(), nullptr);
    EXPECT_EQ(itemArea(), QStringList({"garden", "12", "", "", "", ""}));
    EXPECT_TRUE(form.pb_search->isEnabled());
    EXPECT_TRUE(form.tf_item_name->isEnabled());
    EXPECT_FALSE(form.tf_quantity->isEnabled());
    EXPECT_TRUE(form.Visible());
    EXPECT_TRUE(messages.empty());
}

// The clerk abandoned the order while its search was open: nothing may bring the order
// back without its customer.
TEST_F(ItemChoice, ASearchOutlivingItsOrderLoadsNoOrderForm) {
    ItemSearch* search = clerk.searchItems("", "lamp");
    ASSERT_NE(search, nullptr);
    // This closes the order-item form, not the search. From here on the checks go through
    // forms.loaded and leave the form reference alone.
    clerk.click(form.pb_cancel);
    ASSERT_EQ(forms.loaded<OrderItem>(), nullptr);
    ASSERT_EQ(forms.loaded<ItemSearch>(), search);

    // Select would normally fill the order-item form; with that form gone it must close the dialog
    // and say so, not load a fresh form that has no customer.
    clerk.click(search->pb_select);
    EXPECT_EQ(forms.loaded<ItemSearch>(), nullptr);
    EXPECT_EQ(forms.loaded<OrderItem>(), nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "The order this search was for has been closed");
    EXPECT_NE(forms.loaded<CustomerInformation>(), nullptr);
}

}  // namespace
