#include "ordering/ItemSearch.h"

#include <stdexcept>

#include "data/DbError.h"
#include "data/Jet.h"
#include "data/Recordset.h"
#include "ordering/OrderItem.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/Grid.h"
#include "ui/MainForm.h"
#include "ui/PictureBox.h"
#include "ui/Services.h"
#include "ui/TextArea.h"
#include "ui/TextBox.h"

namespace {

constexpr int kNarrowedBy = 150;  // twips off the item-name column for a long list
constexpr int kLongList = 6;

const QString kItemNumber = QStringLiteral("item_number");
const QString kSelectTitle = QStringLiteral("Item Search");

// One part of the condition: the field contains the typed text, whose own wildcards
// keep their meaning.
QString contains(const char* field, const QString& text) {
    return QStringLiteral("[%1] LIKE %2")
        .arg(QLatin1String(field), quoteText(QLatin1Char('*') + text + QLatin1Char('*')));
}

void setupGrid(QObject& control) {
    Grid& grid = static_cast<Grid&>(control);
    grid.setRows(2);
    grid.setCols(5);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setScrollBars(Grid::Bars::Vertical);
}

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
            control(search_grid, "search_grid",      "",            150,   75, 6390, 1590, {Setup{setupGrid}}),
            dataControl(SearchData, "SearchData",    "SearchData",  150, 1875, 2040,  300),
            control(pb_select, "pb_select",          "&Select",    4125, 1875, 1140,  315, {Default, on::Click(&Self::pb_select_Click)}),
            control(pb_cancel, "pb_cancel",          "&Cancel",    5400, 1875, 1140,  315, {on::Click(&Self::pb_cancel_Click)}),
        }};
    // clang-format on
}

QString ItemSearch::GetQueryString() {
    const OrderItem& form = forms.get<OrderItem>();
    const QString number = form.tf_item_number->Text();
    const QString name = form.tf_item_name->Text();
    QString condition;
    if (!number.isEmpty()) {
        condition = contains("item_number", number);
    }
    if (!name.isEmpty()) {
        if (!condition.isEmpty()) {
            condition += QLatin1String(" AND ");
        }
        condition += contains("short_description", name);
    }
    return condition.isEmpty() ? QStringLiteral("[item_number] LIKE '*'") : condition;
}

void ItemSearch::setup() {
    search_grid->setFontBold(true);
    search_grid->setRow(0);
    setCell(1, QStringLiteral("Item No."));
    setCell(2, QStringLiteral("Item Name"));
    setCell(3, QStringLiteral("Unit Price"));
    setCell(4, QStringLiteral("Qty. in Stock"));
    search_grid->setFontBold(false);
    const int widths[] = {290, 1000, 3000, 1000, 1000};
    for (int col = 0; col < 5; ++col) {
        search_grid->setColWidth(col, widths[col]);
    }
    const int alignments[] = {2, 0, 1, 1};  // centre, left, right, right
    for (int col = 1; col <= 4; ++col) {
        search_grid->setColAlignment(col, alignments[col - 1]);
    }
}

void ItemSearch::MyLoad() {
    setup();
    const std::int64_t count = queryMatches(GetQueryString());
    if (count < 1) {
        services().MsgBox(QStringLiteral("No products meet search criteria"), MB_ICONWARNING,
                          QStringLiteral("Search Failure"));
        Unload();
        return;
    }
    fillGrid(*SearchData.recordset(), count);
    if (count >= kLongList) {
        search_grid->setColWidth(2, search_grid->ColWidth(2) - kNarrowedBy);
    }
}

// The number of items meeting the condition, with indata and SearchData on the first
// of them; 0 when none does or the engine rejects a typed pattern.
std::int64_t ItemSearch::queryMatches(const QString& condition) {
    DataControl& indata = olv().indata;
    const QString previousSource = indata.RecordSource;
    indata.RecordSource = QStringLiteral(
                              "SELECT item_number, short_description, number_in_stock, "
                              "unit_price from indb where %1 ORDER BY item_number")
                              .arg(condition);
    try {
        indata.Refresh();
    } catch (const DbError&) {
        // indata keeps the recordset it had; its source must keep saying where that came from.
        indata.RecordSource = previousSource;
        return 0;
    }
    SearchData.setRecordset(indata.recordset());
    Recordset& items = *SearchData.recordset();
    items.FindFirst(condition);
    if (items.NoMatch()) {
        return 0;
    }
    items.MoveLast();
    const std::int64_t count = items.RecordCount();
    items.MoveFirst();
    return count;
}

void ItemSearch::fillGrid(Recordset& items, std::int64_t count) {
    // A list filled by an earlier search of this dialog is replaced, not extended.
    search_grid->setRows(2);
    for (std::int64_t i = 1; i <= count; ++i) {
        if (i > 1) {
            search_grid->setRows(search_grid->Rows() + 1);
        }
        search_grid->setRow(static_cast<int>(i));
        setCell(1, items.Fields(QStringLiteral("item_number")).text());
        setCell(2, items.Fields(QStringLiteral("short_description")).text());
        setCell(3, items.Fields(QStringLiteral("unit_price")).text());
        setCell(4, items.Fields(QStringLiteral("number_in_stock")).text());
        if (i < count) {
            items.MoveNext();
        }
    }
}

void ItemSearch::setCell(int col, const QString& text) {
    search_grid->setCol(col);
    search_grid->setText(text);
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
    items.FindFirst(fieldIs(kItemNumber, number));
    if (items.NoMatch()) {
        services().MsgBox(
            QStringLiteral("Item %1 is no longer in the inventory; choose another").arg(number),
            MB_ICONWARNING, kSelectTitle);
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

void ItemSearch::pb_cancel_Click() {
    Unload();
}

// Whichever way the dialog goes, the order it was for comes back into view.
void ItemSearch::Form_Unload() {
    if (OrderItem* form = forms.loaded<OrderItem>(); form && !form->Visible()) {
        form->Show();
    }
}
