#include "fulfilment/OrderForm.h"

#include "data/Recordset.h"
#include "fulfilment/GridCells.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/Grid.h"
#include "ui/MainWindow.h"
#include "ui/TextBox.h"

namespace {

constexpr std::uint32_t kGrey = 0x00808080;
constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::uint32_t kLightGrey = 0x00E0E0E0;
constexpr int kLocationColumn = 5;
constexpr int kNarrowedBy = 150;  // twips off the location column for a long pick list
constexpr int kLongPickList = 4;

// A column of a grid as laid out: caption, width in twips, alignment (0 left, 2 centre).
struct Column {
    const char* caption;
    int width;
    int alignment;
};

// clang-format off
const std::vector<Column> kCustomerColumns = {
    {"First Name", 1500, 0}, {"Last Name", 1500, 0}, {"Address", 2060, 0},
    {"City", 1030, 0}, {"State", 500, 2}, {"Zip", 700, 0},
};
const std::vector<Column> kOrderColumns = {
    {"Cust. No.", 1000, 2}, {"Confirm Code", 1500, 2}, {"Status", 1500, 2},
    {"Order Total", 1030, 2},
};
const std::vector<Column> kPickListColumns = {
    {"Item No.", 1000, 2}, {"Item Name", 3000, 0}, {"Qty", 500, 2},
    {"Price", 1180, 2}, {"Stock", 750, 2}, {"Loc'n", 750, 2},
};
// clang-format on

void writeCaptions(Grid& grid, const std::vector<Column>& columns) {
    grid.setFontBold(false);
    grid.setRow(0);
    for (std::size_t col = 0; col < columns.size(); ++col) {
        setCell(grid, static_cast<int>(col), QLatin1String(columns[col].caption));
    }
}

void setWidths(Grid& grid, const std::vector<Column>& columns) {
    for (std::size_t col = 0; col < columns.size(); ++col) {
        grid.setColWidth(static_cast<int>(col), columns[col].width);
    }
}

void setAlignments(Grid& grid, const std::vector<Column>& columns) {
    for (std::size_t col = 0; col < columns.size(); ++col) {
        grid.setColAlignment(static_cast<int>(col), columns[col].alignment);
    }
}

// Two rows, the first fixed for the captions, no fixed column.
design::Properties displayGrid(int cols, Grid::Bars bars) {
    using namespace design;
    return {Setup{[cols, bars](QObject& object) {
                auto& grid = static_cast<Grid&>(object);
                grid.setRows(2);
                grid.setCols(cols);
                grid.setFixedRows(1);
                grid.setFixedCols(0);
                grid.setScrollBars(bars);
            }},
            ForeColor{kGrey}, BackColor{kWhite}, Font{"MS Sans Serif", 8.25}};
}

QString field(const Recordset& line, const char* name) {
    return line.Fields(QLatin1String(name)).text();
}

}  // namespace

design::Properties OrderForm::orderInfoGridDesign() {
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
    setLeft(qRound((static_cast<float>(main.Width()) - static_cast<float>(Width())) / 2.0f));
    setTop(qRound((static_cast<float>(main.Height()) - static_cast<float>(Height())) / 2.0f));
    layOutGrids();
}

void OrderForm::layOutGrids() {
    writeCaptions(*customer_info_grid, kCustomerColumns);
    writeCaptions(*order_info_grid, kOrderColumns);
    writeCaptions(*pick_list_grid, kPickListColumns);
    setWidths(*customer_info_grid, kCustomerColumns);
    setWidths(*order_info_grid, kOrderColumns);
    setWidths(*pick_list_grid, kPickListColumns);
    setAlignments(*customer_info_grid, kCustomerColumns);
    setAlignments(*order_info_grid, kOrderColumns);
    setAlignments(*pick_list_grid, kPickListColumns);
}

void OrderForm::tf_order_number_Change() {
    pb_clear->setEnabled(!tf_order_number->Text().isEmpty());
}

void OrderForm::pb_clear_Click() {
    tf_order_number->setText(QString());
}

void OrderForm::pb_cancel_Click() {
    Unload();
}

void OrderForm::clearOrder() {
    for (Grid* grid : {customer_info_grid, order_info_grid, pick_list_grid}) {
        emptyDataRows(*grid);
    }
    layOutGrids();
}

void OrderForm::showCustomerAndOrder(const Recordset& line) {
    customer_info_grid->setFontBold(false);
    customer_info_grid->setRow(1);
    const char* customer[] = {"first_name", "last_name", "address_1", "city", "state", "zip_code"};
    for (int col = 0; col < 6; ++col) {
        setCell(*customer_info_grid, col, field(line, customer[col]));
    }
    order_info_grid->setFontBold(false);
    order_info_grid->setRow(1);
    const char* order[] = {"customer_number", "confirmation_number", "status", "total_cost"};
    for (int col = 0; col < 4; ++col) {
        setCell(*order_info_grid, col, field(line, order[col]));
    }
}

void OrderForm::showPickList(Recordset& lines, std::int64_t count) {
    Grid& grid = *pick_list_grid;
    grid.setFontBold(false);
    for (std::int64_t i = 1; i <= count; ++i) {
        if (i > 1) {
            grid.setRows(grid.Rows() + 1);
        }
        grid.setRow(static_cast<int>(i));
        setCell(grid, 0, field(lines, "item_number"));
        setCell(grid, 1, field(lines, "short_description"));
        setCell(grid, 2, field(lines, "quantity"));
        setCell(grid, 3, field(lines, "unit_price"));
        setCell(grid, 4, QStringLiteral("no value"));
        setCell(grid, 5, field(lines, "location"));
        if (i < count) {
            lines.MoveNext();
        }
    }
    if (count >= kLongPickList) {
        grid.setColWidth(kLocationColumn, grid.ColWidth(kLocationColumn) - kNarrowedBy);
    }
}
