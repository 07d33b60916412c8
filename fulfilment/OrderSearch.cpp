/*
 * Lays out the order search window of the ShipOrder form and adds a status filter to the line
 * search it inherits. setup() turns the button chosen on ShipOrder into a word in the st_status
 * caption, and criteria() reads that caption back, so the label itself holds the filter between
 * the two. owner() and afterSelect() look ShipOrder up in the form registry when they are called.
 */
#include "fulfilment/OrderSearch.h"

#include <QFrame>

#include "fulfilment/ShipOrder.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/Grid.h"
#include "ui/Label.h"
#include "ui/MainWindow.h"
#include "ui/OptionButton.h"

namespace {

constexpr std::uint32_t kWindowBackground = 0x80000005;
constexpr std::uint32_t kDarkRed = 0x000000C0;

const QString kAll = QStringLiteral("ALL");

// The cast is unchecked, so this setup belongs on a Label and nothing else.
design::Setup singleBorder() {
    return {[](QObject& label) { static_cast<Label&>(label).setFrameStyle(QFrame::Box); }};
}

}  // namespace

design::FormDesign OrderSearch::design() {
    using namespace design;
    using Self = OrderSearch;
    // clang-format off
    return {
        // name            kind                caption         left   top  width height  properties
        {"OrderSearch",    FormKind::MdiChild, "Order Search", 4815, 2880, 6690, 2295,  {FixedSingle, NoMinMax}},
        {
            //          member / name              caption        left   top  width height  properties
            control(search_grid, "search_grid",     "",             150,   75, 6390, 1590, searchGridDesign()),
            control(st_status, "st_status",         "st_status",    150, 1725, 1290,  315, {BackColor{kWindowBackground}, ForeColor{kDarkRed}, singleBorder(), Centred, Font{"MS Sans Serif", 8.25, true}}),
            dataControl(SearchData, "SearchData",   "SearchData",  1575, 1725, 2040,  300),
            control(pb_select, "pb_select",         "&Select",     4125, 1875, 1140,  315, {Default, on::Click(&Self::pb_select_Click)}),
            control(pb_cancel, "pb_cancel",         "&Cancel",     5400, 1875, 1140,  315, {on::Click(&Self::pb_cancel_Click)}),
        }};
    // clang-format on
}

void OrderSearch::setup() {
    OrderLineSearch::setup();
    const ShipOrder& form = forms.get<ShipOrder>();
    if (form.rb_pending->Value()) {
        st_status->setCaption(QStringLiteral("PENDING"));
    } else if (form.rb_shipped->Value()) {
        st_status->setCaption(QStringLiteral("SHIPPED"));
    } else if (form.rb_all->Value()) {
        st_status->setCaption(kAll);
    }
}

// "ALL" stands for any status a line has been given; lines never confirmed have none.
SearchCriteria OrderSearch::criteria() {
    const QString word = st_status->Caption();
    // A caption of PENDING goes on as the word to look for, while ALL goes on as a null QString,
    // so the literal ALL is not searched for as a status.
    return OrderLineSearch::criteria().contains("status", word == kAll ? QString() : word);
}

OrderForm& OrderSearch::owner() {
    return forms.get<ShipOrder>();
}

void OrderSearch::afterSelect() {
    // Ship It depends on the status cell, so it is worked out again after a selection.
    forms.get<ShipOrder>().CheckEnableShipIt();
}
