/*
 * Lays out the search window of the ShipStatus form. It overrides neither setup() nor criteria(),
 * so unlike OrderSearch it puts no status filter on the inherited line search.
 */
#include "fulfilment/StatusSearch.h"

#include "fulfilment/ShipStatus.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/Grid.h"
#include "ui/MainWindow.h"

design::FormDesign StatusSearch::design() {
    using namespace design;
    using Self = StatusSearch;
    // clang-format off
    return {
        // name             kind                caption                left   top  width height  properties
        {"StatusSearch",    FormKind::MdiChild, "Order Status Search",  645, 6360, 6705, 2340,  {FixedSingle, NoMinMax}},
        {
            //          member / name              caption        left   top  width height  properties
            control(search_grid, "search_grid",     "",             150,   75, 6390, 1590, searchGridDesign()),
            dataControl(SearchData, "SearchData",   "SearchData",   150, 1875, 2040,  300),
            control(pb_select, "pb_select",         "&Select",     4125, 1875, 1140,  315, {Default, on::Click(&Self::pb_select_Click)}),
            control(pb_cancel, "pb_cancel",         "&Cancel",     5400, 1875, 1140,  315, {on::Click(&Self::pb_cancel_Click)}),
        }};
    // clang-format on
}

// Names ShipStatus as the form this search works for; the matching call the other way is in
// ShipStatus::pb_search_Click().
OrderForm& StatusSearch::owner() {
    return forms.get<ShipStatus>();
}
