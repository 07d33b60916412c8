#include "fulfilment/OrderLineSearch.h"

#include "common/MainForm.h"
#include "data/Jet.h"
#include "data/Recordset.h"
#include "fulfilment/OrderForm.h"
#include "ui/Grid.h"
#include "ui/TextBox.h"

namespace {

constexpr int kItemColumn = 4;

const QString kOrderNumber = QStringLiteral("order_number");
const QString kNoOrders = QStringLiteral("No orders meet search criteria");

// clang-format off
const GridColumns kColumns = {
    //  caption        width  alignment    field
    {"",                290},
    {"Order No.",      1000, AlignCentre, "order_number"},
    {"First Name",     1000, AlignLeft,   "first_name"},
    {"Last Name",      1000, AlignLeft,   "last_name"},
    {"Item",           3000, AlignLeft,   "short_description"},
};
// clang-format on

}  // namespace

design::Properties OrderLineSearch::searchGridDesign() {
    using namespace design;
    return {listGridDesign(5, 1, Grid::Bars::Vertical), ForeColor{0x80000012},
            BackColor{0x00FFFFFF}, Font{"MS Sans Serif", 8.25}};
}

void OrderLineSearch::setup() {
    search_grid->setFontBold(false);
    layOutColumns(*search_grid, kColumns);
}

SearchCriteria OrderLineSearch::criteria() {
    return SearchCriteria(QStringLiteral("[order_number] LIKE '*'"))
        .contains("order_number", owner().tf_order_number->Text());
}

SearchDialog::Listing OrderLineSearch::listing() {
    return {olv().ordata, QStringLiteral("SELECT * from ordb where %1 ORDER BY order_number"),
            kColumns,     kItemColumn,
            kNoOrders,    QStringLiteral("The orders could not be searched")};
}

void OrderLineSearch::listed() {
    Show();
}

// Shows the order of the selected row in the order form: its customer and totals from the
// first line in item order, and every line in the pick list.
void OrderLineSearch::pb_select_Click() {
    search_grid->setRow(search_grid->SelStartRow());
    search_grid->setCol(1);
    const QString number = search_grid->Text();
    // The order's own lines, not those of an order whose number differs only in case.
    const QString isTheOrder = fieldIsExactly(kOrderNumber, number);
    SearchData.RecordSource =
        QStringLiteral("SELECT * from ordb where %1 ORDER BY item_number").arg(isTheOrder);
    SearchData.Refresh();
    Recordset& lines = *SearchData.recordset();
    if (!findListed(lines, kOrderNumber, number,
                    QStringLiteral("Order %1 is no longer on file; choose another").arg(number))) {
        return;
    }
    OrderForm& form = owner();
    form.clearOrder();
    form.tf_order_number->setText(lines.Fields(kOrderNumber).text());
    form.showCustomerAndOrder(lines);

    const std::int64_t count = countMatches(lines, isTheOrder);
    if (count < 1) {
        return;
    }
    form.showPickList(lines, count);
    Unload();
    afterSelect();
    // The clerk's Search click left the focus on the button; the next keys are a number.
    form.tf_order_number->setFocus();
}

void OrderLineSearch::afterSelect() {}

void OrderLineSearch::Form_Unload() {
    bringBackOwner();
}

// Shown even when visible: the dialog going away hands the focus to the next form in the
// focus chain, which need not be the one it came from.
void OrderLineSearch::bringBackOwner() {
    owner().Show();
}
