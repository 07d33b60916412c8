/*
 * Shows an order without changing it: the window's controls are laid out here, and its behaviour
 * comes from OrderForm apart from the choice of search window. pb_search_Click() opens
 * StatusSearch, whose owner() leads back to this form, so the two classes refer to each other
 * through the form registry.
 */
#include "fulfilment/ShipStatus.h"

#include "fulfilment/StatusSearch.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/Grid.h"
#include "ui/Label.h"
#include "ui/MainWindow.h"
#include "ui/TextBox.h"

// The class declares no handler but pb_search_Click(), so the handlers for the number box, Clear
// and Done are those inherited from OrderForm; a changed signature there shows up here at compile
// time. pb_clear starts disabled, and pb_search is the default button, so Enter starts a search.
design::FormDesign ShipStatus::design() {
    using namespace design;
    using Self = ShipStatus;
    // clang-format off
    return {
        // name          kind                caption         left   top  width height  properties
        {"ShipStatus",   FormKind::MdiChild, "Order Status", 2025, 4170, 7590, 4230,  {FixedSingle, NoMinMax}},
        {
            //      member / name                                   caption                 left   top  width height  properties
            control(st_order_number, "st_order_number",                 "Order #:",              150,  150,  615,  255),
            control(tf_order_number, "tf_order_number",                 "",                      825,   75, 1440,  305, {on::Change(&Self::tf_order_number_Change)}),
            control(pb_clear, "pb_clear",                               "&Clear",               2400,   75, 1140,  315, {Disabled, on::Click(&Self::pb_clear_Click)}),
            dataControl(SearchData, "SearchData",                       "SearchData",           4050,   75, 2115,  300),
            control(pb_search, "pb_search",                             "&Search",              6300,   75, 1140,  315, {Default, on::Click(&Self::pb_search_Click)}),
            control(pb_cancel, "pb_cancel",                             "&Done",                6300,  525, 1140,  315, {on::Click(&Self::pb_cancel_Click)}),
            control(order_info_grid, "order_info_grid",                 "",                      150,  825, 5115,  495, orderInfoGridDesign()),
            control(Line1, "Line1",                                     "",                      150, 1500, 7275,   15, lineDesign()),
            control(st_customer_information, "st_customer_information", "Customer Information", 150, 1725, 1590,  240),
            control(customer_info_grid, "customer_info_grid",           "",                      150, 2025, 7290,  495, customerInfoGridDesign()),
            control(st_pick_list, "st_pick_list",                       "Pick List",             150, 2625,  915,  240),
            control(pick_list_grid, "pick_list_grid",                   "",                      150, 2925, 7290, 1155, pickListGridDesign()),
        }};
    // clang-format on
}

void ShipStatus::pb_search_Click() {
    // The registry supplies the search window, so this form keeps no pointer to it that could go
    // stale.
    forms.get<StatusSearch>().MyLoad();
}
