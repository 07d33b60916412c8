/*
 * Shows one order in three grids that share a look but have their own column tables. Loading the
 * form centres it and lays out the grids. A search dialog then calls clearOrder,
 * showCustomerAndOrder and showPickList in that order, so that each order starts from blank rows.
 * Customer and order details come from a single order line, the pick list from all of them.
 */
#include "fulfilment/OrderForm.h"

#include "common/GridFill.h"
#include "data/Recordset.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/Grid.h"
#include "ui/MainWindow.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"

namespace {

constexpr std::uint32_t kGrey = 0x00808080;
constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::uint32_t kLightGrey = 0x00E0E0E0;
// Both indices count from 0 into kPickListColumns, where 4 is Stock and 5 is Loc'n; they must move
// with the table.
constexpr int kStockColumn = 4;
constexpr int kLocationColumn = 5;
constexpr int kLongPickList = 4;  // rows from which the pick list shows a scroll bar

// clang-format off
const GridColumns kCustomerColumns = {
    //  caption         width  alignment    field
    {"First Name",      1500, AlignLeft,   "first_name"},
    {"Last Name",       1500, AlignLeft,   "last_name"},
    {"Address",         2060, AlignLeft,   "address_1"},
    {"City",            1030, AlignLeft,   "city"},
    {"State",            500, AlignCentre, "state"},
    {"Zip",              700, AlignLeft,   "zip_code"},
};
const GridColumns kOrderColumns = {
    {"Cust. No.",       1000, AlignCentre, "customer_number"},
    {"Confirm Code",    1500, AlignCentre, "confirmation_number"},
    {"Status",          1500, AlignCentre, "status"},
    {"Order Total",     1030, AlignCentre, "total_cost"},
};
// The stock column gets a fixed text: the line does not carry the stock.
const GridColumns kPickListColumns = {
    {"Item No.",        1000, AlignCentre, "item_number"},
    {"Item Name",       3000, AlignLeft,   "short_description"},
    {"Qty",              500, AlignCentre, "quantity"},
    {"Price",           1180, AlignCentre, "unit_price"},
    {"Stock",            750, AlignCentre},
    {"Loc'n",            750, AlignCentre, "location"},
};
// clang-format on

// Two rows, the first fixed for the captions, no fixed column.
design::Properties displayGrid(int cols, Grid::Bars bars) {
    using namespace design;
    return {listGridDesign(cols, 0, bars), ForeColor{kGrey}, BackColor{kWhite},
            Font{"MS Sans Serif", 8.25}};
}

void layOutDisplayGrid(Grid& grid, const GridColumns& columns) {
    grid.setFontBold(false);
    layOutColumns(grid, columns);
}

}  // namespace

design::Properties OrderForm::orderInfoGridDesign() {
    // The number of columns here has to match the entries of kOrderColumns, which layOutGrids
    // applies to this grid.
    design::Properties properties = displayGrid(4, Grid::Bars::None);
    properties.push_back(design::Disabled);
    return properties;
}

design::Properties OrderForm::customerInfoGridDesign() {
    design::Properties properties = displayGrid(6, Grid::Bars::None);
    properties.push_back(design::Disabled);
    return properties;
}

design::Properties OrderForm::pickListGridDesign() {
    // Unlike the other two grids, this one stays enabled and has a vertical bar, as an order can
    // have more lines than fit.
    return displayGrid(6, Grid::Bars::Vertical);
}

design::Properties OrderForm::lineDesign() {
    return {design::BackColor{kLightGrey}};
}

void OrderForm::Form_Load() {
    setup();
}

void OrderForm::setup() {
    const MainWindow& main = forms.mainWindow();
    setLeft(twips::centred(main.Width(), Width()));
    setTop(twips::centred(main.Height(), Height()));
    layOutGrids();
}

void OrderForm::layOutGrids() {
    layOutDisplayGrid(*customer_info_grid, kCustomerColumns);
    layOutDisplayGrid(*order_info_grid, kOrderColumns);
    layOutDisplayGrid(*pick_list_grid, kPickListColumns);
}

void OrderForm::tf_order_number_Change() {
    // An empty box leaves nothing to clear, so the button follows the text.
    pb_clear->setEnabled(!tf_order_number->Text().isEmpty());
}

void OrderForm::pb_clear_Click() {
    // Only the number box is emptied here; the grids are emptied by clearOrder.
    tf_order_number->setText(QString());
}

void OrderForm::pb_cancel_Click() {
    Unload();
}

void OrderForm::clearOrder() {
    for (Grid* grid : {customer_info_grid, order_info_grid, pick_list_grid}) {
        emptyDataRows(*grid);
    }
    // A long pick list had its location column narrowed by showPickList; without a new layout the
    // next order would inherit that width.
    layOutGrids();
}

void OrderForm::showCustomerAndOrder(const Recordset& line) {
    // One order line carries both the customer's fields and the order's, so the same record fills
    // both grids, each through its own column table.
    for (const auto& [grid, columns] : {std::pair{customer_info_grid, &kCustomerColumns},
                                        std::pair{order_info_grid, &kOrderColumns}}) {
        grid->setFontBold(false);
        // Row 0 holds the captions; row 1 is the single data row that emptyDataRows leaves.
        grid->setRow(1);
        writeFields(*grid, line, *columns);
    }
}

void OrderForm::showPickList(Recordset& lines, std::int64_t count) {
    Grid& grid = *pick_list_grid;
    grid.setFontBold(false);
    // Filling starts at the current record, so the caller must have the order's first line current
    // and pass a count of at least 1.
    fillRows(grid, lines, count, [&grid](const Recordset& line) {
        writeFields(grid, line, kPickListColumns);
        // Written after the fields of the same row, while that row is still the grid's current
        // one.
        setCell(grid, kStockColumn, QStringLiteral("no value"));
    });
    // The scroll bar takes its room from the last column: with a threshold of 4, three lines keep
    // the full width.
    narrowForScrollBar(grid, kLocationColumn, count, kLongPickList);
}
