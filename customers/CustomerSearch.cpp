#include "customers/CustomerSearch.h"

#include <algorithm>

#include <QAction>
#include <QStringList>

#include "customers/CustomerInformation.h"
#include "data/DbError.h"
#include "data/Jet.h"
#include "data/LikePattern.h"
#include "data/Recordset.h"
#include "ui/Button.h"
#include "ui/EngineFailure.h"
#include "ui/FormRegistry.h"
#include "ui/Grid.h"
#include "ui/MainForm.h"
#include "ui/Services.h"
#include "ui/TextBox.h"

namespace {

constexpr int kNarrowedBy = 150;  // twips off the first-name column for a long list

const QString kSearchFailure = QStringLiteral("Search Failure");

// The pattern of one criterion: the field contains the typed text, whose own wildcards
// keep their meaning.
QString containing(const QString& text) {
    return QLatin1Char('*') + text + QLatin1Char('*');
}

bool isWellFormed(const QString& pattern) {
    try {
        LikePattern{pattern};
        return true;
    } catch (const DbError&) {
        return false;
    }
}

void setupGrid(Grid& grid) {
    grid.setRows(2);
    grid.setCols(5);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
}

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
                     {Setup{[](QObject& grid) { setupGrid(static_cast<Grid&>(grid)); }},
                      Font{"MS Sans Serif", 8.25}}),
             dataControl(SearchData, "SearchData", "SearchData", 150, 1875, 2040, 300),
             control(pb_select, "pb_select", "&Select", 4125, 1875, 1140, 315,
                     {Default, on::Click(&CustomerSearch::pb_select_Click)}),
             control(pb_cancel, "pb_cancel", "&Cancel", 5400, 1875, 1140, 315,
                     {on::Click(&CustomerSearch::pb_cancel_Click)})}};
}

std::vector<CustomerSearch::Criterion> CustomerSearch::criteria() {
    const CustomerInformation& customer = forms.get<CustomerInformation>();
    std::vector<Criterion> typed;
    for (const auto& [field, box] : {std::pair{"customer_number", customer.tf_customer_number},
                                     std::pair{"first_name", customer.tf_first_name},
                                     std::pair{"last_name", customer.tf_last_name}}) {
        if (!box->Text().isEmpty()) {
            typed.push_back({field, containing(box->Text())});
        }
    }
    return typed;
}

QString CustomerSearch::GetQueryString() {
    QStringList condition;
    for (const Criterion& criterion : criteria()) {
        condition << QStringLiteral("[%1] LIKE %2")
                         .arg(QLatin1String(criterion.field), quoteText(criterion.pattern));
    }
    return condition.isEmpty() ? QStringLiteral("[customer_number] LIKE '*'")
                               : condition.join(QLatin1String(" AND "));
}

void CustomerSearch::setup() {
    ZOrder();
    search_grid->setFontBold(true);
    search_grid->setRow(0);
    setCell(1, QStringLiteral("Cust. No."));
    setCell(2, QStringLiteral("Last Name"));
    setCell(3, QStringLiteral("First Name"));
    setCell(4, QStringLiteral("Phone No."));
    search_grid->setFontBold(false);
    const int widths[] = {290, 1000, 1750, 1750, 1500};
    for (int col = 0; col < 5; ++col) {
        search_grid->setColWidth(col, widths[col]);
    }
    search_grid->setColAlignment(1, 2);
    for (int col = 2; col <= 4; ++col) {
        search_grid->setColAlignment(col, 0);
    }
}

void CustomerSearch::MyLoad() {
    setup();
    std::int64_t count = 0;
    try {
        count = criteriaCanMatch() ? queryMatches(GetQueryString()) : 0;
        if (count > 0) {
            fillGrid(*SearchData.recordset(), count);
        }
    } catch (const DbError& error) {
        // The file could not be read: that is not the same as no customer matching.
        services().MsgBox(
            engineFailureText(QStringLiteral("The customers could not be searched"), error),
            MB_ICONERROR, kSearchFailure);
        Unload();
        return;
    }
    if (count < 1) {
        services().MsgBox(QStringLiteral("No customers meet search criteria"), MB_ICONWARNING,
                          kSearchFailure);
        Unload();
        return;
    }
    if (count > 5) {
        search_grid->setColWidth(3, search_grid->ColWidth(3) - kNarrowedBy);
    }
    CustomerInformation& form = forms.get<CustomerInformation>();
    form.pb_update->setCaption(CustomerInformation::UpdateCaption);
    // The button and the menu's "&Add" and "&Update" must say what a click now would do.
    form.CheckEnableAddUpdate();
}

// A malformed pattern (an unclosed "[") matches no customer; the engine would refuse it.
bool CustomerSearch::criteriaCanMatch() {
    const std::vector<Criterion> typed = criteria();
    return std::all_of(typed.begin(), typed.end(),
                       [](const Criterion& c) { return isWellFormed(c.pattern); });
}

// The number of customers meeting the condition, with cidata and SearchData on the
// first of them. A failure of the engine throws, cidata keeping what it had.
std::int64_t CustomerSearch::queryMatches(const QString& condition) {
    DataControl& cidata = olv().cidata;
    const QString previousSource = cidata.RecordSource;
    cidata.RecordSource = QStringLiteral(
                              "SELECT customer_number, first_name, last_name, phone_number "
                              "from cidb where %1 ORDER BY customer_number")
                              .arg(condition);
    try {
        cidata.Refresh();
    } catch (const DbError&) {
        // cidata keeps the recordset it had; its source must keep saying where that came from.
        cidata.RecordSource = previousSource;
        throw;
    }
    SearchData.setRecordset(cidata.recordset());
    Recordset& customers = *SearchData.recordset();
    customers.FindFirst(condition);
    if (customers.NoMatch()) {
        return 0;
    }
    customers.MoveLast();
    const std::int64_t count = customers.RecordCount();
    customers.MoveFirst();
    return count;
}

void CustomerSearch::fillGrid(Recordset& customers, std::int64_t count) {
    // A list filled by an earlier search of this dialog is replaced, not extended.
    search_grid->setRows(2);
    for (std::int64_t i = 1; i <= count; ++i) {
        if (i > 1) {
            search_grid->setRows(search_grid->Rows() + 1);
        }
        search_grid->setRow(static_cast<int>(i));
        setCell(1, customers.Fields(QStringLiteral("customer_number")).text());
        setCell(2, customers.Fields(QStringLiteral("last_name")).text());
        setCell(3, customers.Fields(QStringLiteral("first_name")).text());
        setCell(4, customers.Fields(QStringLiteral("PHONE_NUMBER")).text());
        if (i < count) {
            customers.MoveNext();
        }
    }
}

void CustomerSearch::setCell(int col, const QString& text) {
    search_grid->setCol(col);
    search_grid->setText(text);
}

void CustomerSearch::pb_select_Click() {
    DataControl& cidata = olv().cidata;
    cidata.RecordSource = QStringLiteral("SELECT * from cidb");
    cidata.Refresh();
    search_grid->setRow(search_grid->SelStartRow());
    search_grid->setCol(1);
    const QString number = search_grid->Text();
    Recordset& customers = *cidata.recordset();
    customers.FindFirst(fieldIs(QStringLiteral("customer_number"), number));
    CustomerInformation& form = forms.get<CustomerInformation>();
    form.showStoredCustomer(customers);

    Unload();
    if (!form.Visible()) {
        form.Show();
    }
    form.pb_place_order->setDefault(true);
    form.tf_customer_number->setEnabled(false);
    form.pb_search->setEnabled(false);
}

void CustomerSearch::pb_cancel_Click() {
    Unload();
    CustomerInformation& form = forms.get<CustomerInformation>();
    if (!form.Visible()) {
        form.Show();
    }
}

void CustomerSearch::Form_Unload() {
    CustomerInformation& form = forms.get<CustomerInformation>();
    if (!form.Visible()) {
        form.Show();
    }
}

void CustomerSearch::Form_Deactivate() {
    ZOrder();
}
