/*
 * Works the ship order and order status forms as a clerk would, through menu items, clicks and
 * typed numbers, and reaches behind them to fill and read the database tables directly. A test
 * usually opens a form, searches for a number and passes the returned dialog to select. That
 * dialog is looked up in the form registry after the Search click, so a null result means the
 * search left no dialog loaded. Stored lines borrow their item data from indb, so they can only
 * name items found there.
 */
#include "tests/fulfilment/FulfilmentClerk.h"

#include <stdexcept>

#include <QAction>
#include <QTest>

#include "data/Database.h"
#include "data/Jet.h"
#include "data/Recordset.h"
#include "fulfilment/OrderLineSearch.h"
#include "fulfilment/OrderSearch.h"
#include "fulfilment/ShipOrder.h"
#include "fulfilment/ShipStatus.h"
#include "fulfilment/StatusSearch.h"
#include "tests/support/DatabaseFile.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/Grid.h"
#include "ui/MainWindow.h"
#include "ui/OptionButton.h"
#include "ui/TextBox.h"

namespace {

// Six digits an order keeps, different for different numbers.
int confirmationOf(const QString& order) {
    // The remainder stays within 0 to 99999, so adding 100000 gives six digits with no leading
    // zero to lose. For the text "AB" the sum goes 65, then 65 * 31 + 66 = 2081, and the result is
    // 102081.
    int sum = 0;
    for (const QChar c : order) {
        sum = (sum * 31 + c.unicode()) % 100000;
    }
    return 100000 + sum;
}

}  // namespace

void storeLines(const std::vector<StoredLine>& lines) {
    const auto db = Database::open(QStringLiteral("olv.mdb"));
    const auto countLines = [&db] {
        return db->OpenRecordset(QStringLiteral("ordb"))->RecordCount();
    };
    const std::int64_t before = countLines();
    db->execute(QStringLiteral("BEGIN"));
    for (const StoredLine& line : lines) {
        // The customer number is the part before the first hyphen: TSTA01-10 gives TSTA01.
        const QString customer = line.order.section(QLatin1Char('-'), 0, 0);
        // Both branches supply the last ten of the 25 values, nine and then the status, so the
        // column count holds whichever is taken.
        const QString checkout =
            line.status
                ? QStringLiteral(
                      "'$ 2.71', '$ 4.50', %1, 'VISA', '4242', '08/29', -1, "
                      "%2, -1, %3")
                      .arg(quoteText(line.total), QString::number(confirmationOf(line.order)),
                           quoteText(*line.status))
                : QStringLiteral("-1, -1, -1, -1, -1, -1, -1, -1, -1, NULL");
        // An INSERT fed by a SELECT adds no row, and reports no error, when indb lacks the item;
        // the count at the end catches that. Passing the texts in one arg call keeps a percent
        // sign inside one of them from being taken for a place marker.
        db->execute(
            insertInto("ordb") +
            QStringLiteral(" SELECT %1, %2, 'JANE', 'SMITH', %3, '', 'SPRINGFIELD', 'IL', '62701', "
                           "item_number, short_description, location, %4, unit_price, "
                           "printf('$ %.2f', unit_price * %4), %5 FROM indb WHERE item_number = %6")
                .arg(quoteText(line.order), quoteText(customer), quoteText(line.address),
                     QString::number(line.quantity), checkout, QString::number(line.item)));
    }
    db->execute(QStringLiteral("COMMIT"));
    // This runs after the COMMIT, so lines that did find their item stay in ordb when it throws.
    if (countLines() - before != static_cast<std::int64_t>(lines.size())) {
        throw std::logic_error("a stored line names an item that is not in indb");
    }
}

std::vector<QStringList> tableSnapshot(const char* table) {
    // Without the ORDER BY the engine promises no row order, and two snapshots of an unchanged
    // table could differ.
    const StoredRecords rows =
        storedRecords(QStringLiteral("SELECT * from %1 ORDER BY rowid").arg(QLatin1String(table)));
    std::vector<QStringList> snapshot;
    for (const std::vector<Value>& row : rows.rows) {
        QStringList& values = snapshot.emplace_back();
        for (qsizetype field = 0; field < rows.fields.size(); ++field) {
            values << rows.fields[field] + QLatin1Char('=') + valueWithKind(row[field]);
        }
    }
    return snapshot;
}

FulfilmentClerk::FulfilmentClerk() : Clerk(WorkFolder::Demo) {}

ShipOrder& FulfilmentClerk::openShipOrder() {
    program.menu("mnu_ship_order").trigger();
    return *forms.loaded<ShipOrder>();
}

ShipStatus& FulfilmentClerk::openShipStatus() {
    program.menu("mnu_order_status").trigger();
    return *forms.loaded<ShipStatus>();
}

OrderLineSearch* FulfilmentClerk::searchOrders(const QString& number, const char* status) {
    ShipOrder& form = forms.get<ShipOrder>();
    // On the round button: the caption takes a click only as far as its text goes.
    OptionButton& choice = form.controlNamed<OptionButton>(QLatin1String(status));
    QTest::mouseClick(&choice, Qt::LeftButton, {}, QPoint(6, choice.height() / 2));
    retype(form.tf_order_number, number);
    click(form.pb_search);
    return forms.loaded<OrderSearch>();
}

OrderLineSearch* FulfilmentClerk::searchStatus(const QString& number) {
    ShipStatus& form = forms.get<ShipStatus>();
    retype(form.tf_order_number, number);
    click(form.pb_search);
    return forms.loaded<StatusSearch>();
}

void FulfilmentClerk::select(OrderLineSearch& search, int row) {
    // The row click comes first because Select acts on the row chosen in the grid.
    clickRow(*search.search_grid, row);
    click(search.pb_select);
}
