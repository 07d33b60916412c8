/*
 * Supplies what a search dialog needs to find a customer: the form's layout, the query over cidb,
 * its conditions and the handling of a choice. criteria() takes its conditions from the boxes of
 * the customer form, and pb_select_Click() carries the chosen row back to that same form. The data
 * control cidata belongs to olv() and not to this dialog, so a choice reopens it on the whole
 * table, and a failed lookup puts back what it held.
 */
#include "customers/CustomerSearch.h"

#include "common/MainForm.h"
#include "customers/CustomerInformation.h"
#include "data/Recordset.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/Grid.h"
#include "ui/TextBox.h"

namespace {

// Counted from 0 with the uncaptioned column: customer number is 1, last name 2, first name 3. It
// must follow kColumns if the columns are reordered.
constexpr int kFirstNameColumn = 3;

// clang-format off
const GridColumns kColumns = {
    //  caption       width  alignment    field
    {"",               290},
    {"Cust. No.",     1000, AlignCentre, "customer_number"},
    {"Last Name",     1750, AlignLeft,   "last_name"},
    {"First Name",    1750, AlignLeft,   "first_name"},
    {"Phone No.",     1500, AlignLeft,   "PHONE_NUMBER"},
};
// clang-format on

}  // namespace

design::FormDesign CustomerSearch::design() {
    using namespace design;
    return {{"CustomerSearch",
             FormKind::MdiChild,
             "Customer Search",
             4515,
             1575,
             6690,
             2325,
             {FixedSingle, NoMinMax}},
            {control(search_grid, "search_grid", "", 150, 75, 6390, 1590,
                     {listGridDesign(5, 1, Grid::Bars::Both), Font{"MS Sans Serif", 8.25}}),
             dataControl(SearchData, "SearchData", "SearchData", 150, 1875, 2040, 300),
             control(pb_select, "pb_select", "&Select", 4125, 1875, 1140, 315,
                     {Default, on::Click(&CustomerSearch::pb_select_Click)}),
             control(pb_cancel, "pb_cancel", "&Cancel", 5400, 1875, 1140, 315,
                     {on::Click(&CustomerSearch::pb_cancel_Click)})}};
}

SearchCriteria CustomerSearch::criteria() {
    const CustomerInformation& customer = forms.get<CustomerInformation>();
    return SearchCriteria(QStringLiteral("[customer_number] LIKE '*'"))
        .containsTyped("customer_number", customer.tf_customer_number->Text())
        .containsTyped("first_name", customer.tf_first_name->Text())
        .containsTyped("last_name", customer.tf_last_name->Text());
}

SearchDialog::Listing CustomerSearch::listing() {
    return {olv().cidata,
            QStringLiteral("SELECT customer_number, first_name, last_name, phone_number "
                           "from cidb where %1 ORDER BY customer_number"),
            kColumns,
            kFirstNameColumn,
            QStringLiteral("No customers meet search criteria"),
            QStringLiteral("The customers could not be searched")};
}

void CustomerSearch::setup() {
    ZOrder();
    search_grid->setFontBold(true);
    layOutColumns(*search_grid, kColumns);
    search_grid->setFontBold(false);
}

void CustomerSearch::listed() {
    CustomerInformation& form = forms.get<CustomerInformation>();
    form.pb_update->setCaption(CustomerInformation::UpdateCaption);
    // The button and the menu's "&Add" and "&Update" must say what a click now would do.
    form.CheckEnableAddUpdate();
}

// The list's query fetches only four fields, so the choice is looked up again by its number in a
// recordset with every field of cidb.
void CustomerSearch::pb_select_Click() {
    DataControl& cidata = olv().cidata;
    // Both are taken before the source changes; the shared pointer keeps the old recordset alive
    // while cidata moves to another.
    const QString heldSource = cidata.RecordSource;
    const std::shared_ptr<Recordset> held = cidata.recordset();
    cidata.RecordSource = QStringLiteral("SELECT * from cidb");
    cidata.Refresh();
    search_grid->setRow(search_grid->SelStartRow());
    // Column 1 holds the customer number, by which the record is found again; column 0 has no
    // field.
    search_grid->setCol(1);
    const QString number = search_grid->Text();
    Recordset& customers = *cidata.recordset();
    if (!findListed(
            customers, QStringLiteral("customer_number"), number,
            QStringLiteral("Customer %1 is no longer on file; choose another").arg(number))) {
        // Nothing changes: cidata goes on holding what it held.
        cidata.RecordSource = heldSource;
        // The recordset goes back as it was, with no Refresh() to run its query again, and the
        // dialog stays open for another choice.
        cidata.setRecordset(held);
        return;
    }
    CustomerInformation& form = forms.get<CustomerInformation>();
    // customers refers to the recordset cidata holds now, so it is read before Unload(), as
    // Form_Unload() calls putDataBack().
    form.showStoredCustomer(customers);

    Unload();
    if (!form.Visible()) {
        form.Show();
    }
    form.pb_place_order->setDefault(true);
    form.tf_customer_number->setEnabled(false);
    form.pb_search->setEnabled(false);
}

void CustomerSearch::Form_Unload() {
    // Cancelled, closed or nothing found: the order form takes its customer from cidata.
    putDataBack();
    CustomerInformation& form = forms.get<CustomerInformation>();
    // pb_select_Click() makes the same check, so whichever comes first shows the form and the
    // other leaves it alone.
    if (!form.Visible()) {
        form.Show();
    }
}

void CustomerSearch::Form_Deactivate() {
    ZOrder();
}
