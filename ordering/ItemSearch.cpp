#include "ordering/ItemSearch.h"

#include <stdexcept>

#include "common/MainForm.h"
#include "data/Recordset.h"
#include "ordering/OrderItem.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/Grid.h"
#include "ui/PictureBox.h"
#include "ui/Services.h"
#include "ui/TextArea.h"
#include "ui/TextBox.h"

namespace {

constexpr int kItemNameColumn = 2;

const QString kItemNumber = QStringLiteral("item_number");
const QString kSelectTitle = QStringLiteral("Item Search");

// clang-format off
const GridColumns kColumns = {
    //  caption          width  alignment    field
    {"",                  290},
    {"Item No.",         1000, AlignCentre, "item_number"},
    {"Item Name",        3000, AlignLeft,   "short_description"},
    {"Unit Price",       1000, AlignRight,  "unit_price"},
    {"Qty. in Stock",    1000, AlignRight,  "number_in_stock"},
};
// clang-format on

}  // namespace

design::FormDesign ItemSearch::design() {
    using namespace design;
    using Self = ItemSearch;
    // clang-format off
    return {
        // name          kind                caption        left   top  width height  properties
        {"ItemSearch",   FormKind::MdiChild, "Item Search", 3390, 2700, 6705, 2310,  {FixedSingle, NoMinMax}},
        {
            //      member / name                    caption       left   top  width height  properties
            control(search_grid, "search_grid",      "",            150,   75, 6390, 1590, {listGridDesign(5, 1, Grid::Bars::Vertical)}),
            dataControl(SearchData, "SearchData",    "SearchData",  150, 1875, 2040,  300),
            control(pb_select, "pb_select",          "&Select",    4125, 1875, 1140,  315, {Default, on::Click(&Self::pb_select_Click)}),
            control(pb_cancel, "pb_cancel",          "&Cancel",    5400, 1875, 1140,  315, {on::Click(&Self::pb_cancel_Click)}),
        }};
    // clang-format on
}

SearchCriteria ItemSearch::criteria() {
    const OrderItem& form = forms.get<OrderItem>();
    return SearchCriteria(QStringLiteral("[item_number] LIKE '*'"))
        .containsTyped("item_number", form.tf_item_number->Text())
        .containsTyped("short_description", form.tf_item_name->Text());
}

SearchDialog::Listing ItemSearch::listing() {
    return {olv().indata,
            QStringLiteral("SELECT item_number, short_description, number_in_stock, "
                           "unit_price from indb where %1 ORDER BY item_number"),
            kColumns,
            kItemNameColumn,
            QStringLiteral("No products meet search criteria"),
            QStringLiteral("The items could not be searched")};
}

void ItemSearch::setup() {
    search_grid->setFontBold(true);
    layOutColumns(*search_grid, kColumns);
    search_grid->setFontBold(false);
}

// Brings the chosen item into the order-item form and leaves indata on it, where the
// stored line takes the item from. A search whose order has gone stores nothing.
void ItemSearch::pb_select_Click() {
    OrderItem* form = forms.loaded<OrderItem>();
    if (!form) {
        services().MsgBox(QStringLiteral("The order this search was for has been closed"),
                          MB_ICONWARNING, kSelectTitle);
        Unload();
        return;
    }
    search_grid->setRow(search_grid->SelStartRow());
    search_grid->setCol(1);
    const QString number = search_grid->Row() > 0 ? search_grid->Text() : QString();
    if (number.isEmpty()) {
        services().MsgBox(QStringLiteral("Choose an item in the list first"), MB_ICONWARNING,
                          kSelectTitle);
        return;
    }
    DataControl& indata = olv().indata;
    indata.RecordSource = QStringLiteral("SELECT * from indb");
    indata.Refresh();
    Recordset& items = *indata.recordset();
    if (!findListed(
            items, kItemNumber, number,
            QStringLiteral("Item %1 is no longer in the inventory; choose another").arg(number))) {
        return;
    }
    showItem(*form, items);

    Unload();
    if (!form->Visible()) {
        form->Show();
    }
    form->tf_item_name->setEnabled(false);
    form->tf_item_number->setEnabled(false);
    form->tf_quantity->setEnabled(true);
    form->pb_search->setEnabled(false);
    form->tf_quantity->setFocus();
}

void ItemSearch::showItem(OrderItem& form, const Recordset& item) {
    form.tf_item_name->setText(item.Fields(QStringLiteral("short_description")).text());
    form.tf_item_number->setText(item.Fields(kItemNumber).text());
    form.tf_unit_price->setText(item.Fields(QStringLiteral("unit_price")).text());
    form.tf_number_in_stock->setText(item.Fields(QStringLiteral("number_in_stock")).text());
    form.tf_description->setText(item.Fields(QStringLiteral("long_description")).text());
    // The path is used as stored, against the current folder. A picture that cannot be
    // read leaves the box as it was; the item can be ordered without it.
    const QString picture = item.Fields(QStringLiteral("image_file_name")).text();
    try {
        form.item_picture->setPicture(picture);
    } catch (const std::runtime_error&) {
    }
}

// Whichever way the dialog goes, the order it was for comes back into view.
void ItemSearch::Form_Unload() {
    if (OrderItem* form = forms.loaded<OrderItem>(); form && !form->Visible()) {
        form->Show();
    }
}
