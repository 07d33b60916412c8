/*
 * Finds, shows and ships one order, and prints its pick list. The search window brings an order
 * in, and CheckEnableShipIt() decides from the number box and the grid's status cell whether it
 * may be shipped. Shipping and printing both query the lines afresh through findOrderLines(),
 * which leaves SearchData on the first line, and then walk that recordset by count. Shipping
 * writes the lines in one transaction and touches the grid only after the commit.
 */
#include "fulfilment/ShipOrder.h"

#include "common/EngineFailure.h"
#include "common/GridFill.h"
#include "common/MainForm.h"
#include "data/DbError.h"
#include "data/Jet.h"
#include "data/Recordset.h"
#include "data/Transaction.h"
#include "fulfilment/OrderSearch.h"
#include "fulfilment/PickList.h"
#include "ui/Button.h"
#include "ui/Dialogs.h"
#include "ui/FormRegistry.h"
#include "ui/Frame.h"
#include "ui/Grid.h"
#include "ui/Label.h"
#include "ui/OptionButton.h"
#include "ui/Services.h"
#include "ui/TextBox.h"

namespace {

constexpr int kStatusColumn = 2;

// The status a shipped line reads back with: the fixed-width field pads the stored word.
const QString kShippedAsStored = QStringLiteral("SHIPPED   ");
const QString kShipped = QStringLiteral("SHIPPED");
const QString kOrderNumber = QStringLiteral("order_number");

}  // namespace

design::FormDesign ShipOrder::design() {
    using namespace design;
    using Self = ShipOrder;
    // The three status buttons name this frame as their container, so their positions count from
    // its corner and not from the form's.
    const char* frame = "frm_status";
    // clang-format off
    return {
        // name          kind                caption       left   top  width height  properties
        {"ShipOrder",    FormKind::MdiChild, "Ship Order", 1980, 1500, 7590, 4800,  {FixedSingle, NoMinMax}},
        {
            //      member / name                                   caption                 left   top  width height  properties
            control(st_order_number, "st_order_number",                 "Order #:",              150,  150,  615,  255),
            control(tf_order_number, "tf_order_number",                 "",                      825,   75, 1440,  305, {on::Change(&Self::tf_order_number_Change)}),
            control(pb_clear, "pb_clear",                               "&Clear",               2400,   75, 1140,  315, {Disabled, on::Click(&Self::pb_clear_Click)}),
            dataControl(SearchData, "SearchData",                       "SearchData",           4050,   75, 2115,  300),
            control(pb_search, "pb_search",                             "&Search",              6300,   75, 1140,  315, {Default, on::Click(&Self::pb_search_Click)}),
            control(pb_ship_it, "pb_ship_it",                           "Ship &It",             6300,  525, 1140,  315, {Disabled, on::Click(&Self::pb_ship_it_Click)}),
            control(pb_cancel, "pb_cancel",                             "&Done",                6300,  975, 1140,  315, {on::Click(&Self::pb_cancel_Click)}),
            control(st_order_information, "st_order_information",       "Order Information",     150,  525, 1440,  240),
            control(order_info_grid, "order_info_grid",                 "",                      150,  825, 5115,  495, orderInfoGridDesign()),
            control(Line1, "Line1",                                     "",                      150, 1500, 7275,   15, lineDesign()),
            control(st_customer_information, "st_customer_information", "Customer Information", 150, 1725, 1590,  240),
            control(customer_info_grid, "customer_info_grid",           "",                      150, 2025, 7290,  495, customerInfoGridDesign()),
            control(st_pick_list, "st_pick_list",                       "Pick List",             150, 2625,  915,  240),
            control(pick_list_grid, "pick_list_grid",                   "",                      150, 2925, 7290, 1155, pickListGridDesign()),
            control(frm_status, "frm_status",                           "Status",                150, 4155, 4215,  540),
            control(rb_pending, "rb_pending",                           "&Pending",              150,  225, 1215,  255, {}, frame),
            control(rb_shipped, "rb_shipped",                           "S&hipped",             1500,  225, 1215,  255, {}, frame),
            control(rb_all, "rb_all",                                   "&All",                 2850,  225, 1215,  255, {}, frame),
            control(pb_print_pick_list, "pb_print_pick_list",           "Print Pick &List",     6000, 4260, 1440,  315, {Disabled, on::Click(&Self::pb_print_pick_list_Click)}),
        }};
    // clang-format on
}

void ShipOrder::Form_Load() {
    OrderForm::Form_Load();
    // One button has to be on before a search opens, since OrderSearch::setup() takes its filter
    // word from whichever is set.
    rb_pending->setValue(true);
}

void ShipOrder::CheckEnableShipIt() {
    Grid& order = *order_info_grid;
    // The cell is read by making it current, so the grid's current row and column change as a side
    // effect of the check.
    order.setRow(1);
    order.setCol(kStatusColumn);
    const QString status = order.Text();
    if (tf_order_number->Text().isEmpty()) {
        pb_search->setEnabled(true);
    }
    // An empty status cell, as when no order is shown or the lines were never confirmed, allows a
    // search but no shipping.
    if (status.isEmpty()) {
        pb_search->setEnabled(true);
        pb_ship_it->setEnabled(false);
        return;
    }
    // PENDING enables the button; SHIPPED with its three padding blanks, as read from the
    // database, disables it.
    pb_ship_it->setEnabled(status != kShippedAsStored);
}

void ShipOrder::tf_order_number_Change() {
    CheckEnableShipIt();
    OrderForm::tf_order_number_Change();
    // Printing goes by the number in the box, so it is allowed for any text there, even a number
    // without lines, which the click handler reports.
    pb_print_pick_list->setEnabled(!tf_order_number->Text().isEmpty());
}

void ShipOrder::pb_search_Click() {
    forms.get<OrderSearch>().MyLoad();
}

// Every line of the order in the box becomes SHIPPED, all of them or, when the engine
// fails, none; the grids then say so. A number without lines changes nothing.
void ShipOrder::pb_ship_it_Click() {
    const QString number = tf_order_number->Text();
    const std::int64_t count = findOrderLines(number);
    if (count < 1) {
        return;
    }
    // Fetched after findOrderLines(), which is what puts this order's lines into SearchData.
    Recordset& lines = *SearchData.recordset();
    try {
        // Declared inside the try block, so a DbError from any of the writes ends the
        // transaction's life before the handler runs, and commit() is not reached.
        Transaction shipping(*lines.database());
        // The count fixes the number of steps, so the loop does not ask for the end of the
        // recordset; the last MoveNext() steps past the final line.
        for (std::int64_t i = 0; i < count; ++i) {
            lines.Edit();
            lines.Collect(QStringLiteral("status"), kShipped);
            lines.Update();
            lines.MoveNext();
        }
        shipping.commit();
    } catch (const DbError& error) {
        services().MsgBox(engineFailureText(QStringLiteral("Order %1 was not shipped").arg(number),
                                            error, QStringLiteral("No line was changed.")),
                          MB_ICONERROR, QStringLiteral("Ship Failure"));
        return;
    }
    // Results the search window still lists were read before the lines changed, so the window is
    // dropped together with them.
    forms.unload<OrderSearch>();
    if (!Visible()) {
        Show();
    }
    // The grid is brought up to date by hand, without a new query, which is why the cell holds the
    // word without its padding here.
    order_info_grid->setRow(1);
    order_info_grid->setCol(kStatusColumn);
    order_info_grid->setText(kShipped);
    // The focus would pass to Done, which would then take the clerk's next Enter.
    if (pb_ship_it->hasFocus()) {
        tf_order_number->setFocus();
    }
    pb_ship_it->setEnabled(false);
    pb_search->setDefault(true);
}

void ShipOrder::pb_print_pick_list_Click() {
    const QString number = tf_order_number->Text();
    const QString title = QStringLiteral("Print Pick List");
    try {
        // pickList() reads the current record before its loop, so an order without lines has to be
        // turned away here.
        const std::int64_t count = findOrderLines(number);
        if (count < 1) {
            services().MsgBox(
                QStringLiteral("Order %1 has no lines; no pick list was printed.").arg(number),
                MB_ICONWARNING, title);
            return;
        }
        dialogs().Print(pickList(*SearchData.recordset(), count, services().Today()));
    } catch (const DbError& error) {
        services().MsgBox(
            engineFailureText(
                QStringLiteral("The pick list of order %1 was not printed").arg(number), error),
            MB_ICONERROR, title);
    }
}

// The count of the order's lines, with tempdata and SearchData on the first of them in
// item order; 0 when there is none.
std::int64_t ShipOrder::findOrderLines(const QString& number) {
    // The condition built by fieldIs() takes the place of %1; the ORDER BY also decides which line
    // gives the pick list its address and status.
    return queryMatches(olv().tempdata,
                        QStringLiteral("SELECT * from ordb where %1 ORDER BY item_number"),
                        fieldIs(kOrderNumber, number), SearchData);
}
