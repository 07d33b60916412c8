#include "fulfilment/OrderLineSearch.h"

#include "data/DbError.h"
#include "data/Jet.h"
#include "data/Recordset.h"
#include "fulfilment/GridCells.h"
#include "fulfilment/OrderForm.h"
#include "fulfilment/OrderLines.h"
#include "ui/Grid.h"
#include "ui/MainForm.h"
#include "ui/Services.h"
#include "ui/TextBox.h"

namespace {

constexpr int kItemColumn = 4;
constexpr int kNarrowedBy = 150;  // twips off the item column for a long list
constexpr int kLongList = 5;

const QString kOrderNumber = QStringLiteral("order_number");

void showNoOrders() {
    services().MsgBox(QStringLiteral("No orders meet search criteria"), MB_ICONWARNING,
                      QStringLiteral("Search Failure"));
}

}  // namespace

design::Properties OrderLineSearch::searchGridDesign() {
    using namespace design;
    return {Setup{[](QObject& object) {
                auto& grid = static_cast<Grid&>(object);
                grid.setRows(2);
                grid.setCols(5);
                grid.setFixedRows(1);
                grid.setFixedCols(1);
                grid.setScrollBars(Grid::Bars::Vertical);
            }},
            ForeColor{0x80000012}, BackColor{0x00FFFFFF}, Font{"MS Sans Serif", 8.25}};
}

void OrderLineSearch::setup() {
    Grid& grid = *search_grid;
    grid.setFontBold(false);
    grid.setRow(0);
    setCell(grid, 1, QStringLiteral("Order No."));
    setCell(grid, 2, QStringLiteral("First Name"));
    setCell(grid, 3, QStringLiteral("Last Name"));
    setCell(grid, 4, QStringLiteral("Item"));
    const int widths[] = {290, 1000, 1000, 1000, 3000};
    for (int col = 0; col < 5; ++col) {
        grid.setColWidth(col, widths[col]);
    }
    grid.setColAlignment(1, 2);
    for (int col = 2; col <= 4; ++col) {
        grid.setColAlignment(col, 0);
    }
}

QString OrderLineSearch::orderNumberCondition() {
    const QString typed = owner().tf_order_number->Text();
    const QString pattern =
        typed.isEmpty() ? QStringLiteral("*") : QLatin1Char('*') + typed + QLatin1Char('*');
    return QStringLiteral("[order_number] LIKE ") + quoteText(pattern);
}

void OrderLineSearch::MyLoad() {
    setup();
    emptyDataRows(*search_grid);
    const std::int64_t count = queryMatches(GetQueryString());
    if (count < 1) {
        showNoOrders();
        Unload();
        return;
    }
    fillGrid(*SearchData.recordset(), count);
    if (count > kLongList) {
        search_grid->setColWidth(kItemColumn, search_grid->ColWidth(kItemColumn) - kNarrowedBy);
    }
    Show();
}

// The number of lines meeting the condition, with ordata and SearchData on the first of
// them; 0 when none does or the engine rejects a typed pattern.
std::int64_t OrderLineSearch::queryMatches(const QString& condition) {
    DataControl& ordata = olv().ordata;
    const QString previousSource = ordata.RecordSource;
    ordata.RecordSource =
        QStringLiteral("SELECT * from ordb where %1 ORDER BY order_number").arg(condition);
    try {
        ordata.Refresh();
    } catch (const DbError&) {
        // ordata keeps the recordset it had; its source must keep saying where that came from.
        ordata.RecordSource = previousSource;
        return 0;
    }
    SearchData.setRecordset(ordata.recordset());
    return countMatchingLines(*SearchData.recordset(), condition);
}

void OrderLineSearch::fillGrid(Recordset& lines, std::int64_t count) {
    Grid& grid = *search_grid;
    for (std::int64_t i = 1; i <= count; ++i) {
        if (i > 1) {
            grid.setRows(grid.Rows() + 1);
        }
        grid.setRow(static_cast<int>(i));
        setCell(grid, 1, lines.Fields(kOrderNumber).text());
        setCell(grid, 2, lines.Fields(QStringLiteral("first_name")).text());
        setCell(grid, 3, lines.Fields(QStringLiteral("last_name")).text());
        setCell(grid, kItemColumn, lines.Fields(QStringLiteral("short_description")).text());
        if (i < count) {
            lines.MoveNext();
        }
    }
}

// Shows the order of the selected row in the order form: its customer and totals from the
// first line in item order, and every line in the pick list.
void OrderLineSearch::pb_select_Click() {
    search_grid->setRow(search_grid->SelStartRow());
    search_grid->setCol(1);
    const QString isTheOrder = fieldIs(kOrderNumber, search_grid->Text());
    SearchData.RecordSource =
        QStringLiteral("SELECT * from ordb where %1 ORDER BY item_number").arg(isTheOrder);
    SearchData.Refresh();
    Recordset& lines = *SearchData.recordset();
    lines.FindFirst(isTheOrder);
    if (lines.NoMatch()) {
        // The listed lines have gone since the search; there is nothing to show.
        showNoOrders();
        return;
    }
    OrderForm& form = owner();
    form.clearOrder();
    form.tf_order_number->setText(lines.Fields(kOrderNumber).text());
    form.showCustomerAndOrder(lines);

    const std::int64_t count = countMatchingLines(lines, isTheOrder);
    if (count < 1) {
        return;
    }
    form.showPickList(lines, count);
    Unload();
    afterSelect();
}

void OrderLineSearch::afterSelect() {}

void OrderLineSearch::pb_cancel_Click() {
    Unload();
}

void OrderLineSearch::Form_Unload() {
    bringBackOwner();
}

// Shown even when visible: the dialog going away hands the focus to the next form in the
// focus chain, which need not be the one it came from.
void OrderLineSearch::bringBackOwner() {
    owner().Show();
}
