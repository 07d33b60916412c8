/*
 * Builds the printed pick list from a recordset of order lines that stands on the first line to
 * print. The order number, customer, address and status are read from that record before the loop
 * moves on, then one row per line is added while the quantities are summed. The recordset is left
 * on the last printed line.
 */
#include "fulfilment/PickList.h"

#include <QStringList>

#include "data/Recordset.h"

namespace {

QString field(const Recordset& line, const char* name) {
    // Trimming drops the padding of fixed-width fields, which also lets joined() see a blank field
    // as empty.
    return line.Fields(QLatin1String(name)).text().trimmed();
}

// Leaves out empty parts, so no stray separator appears: an empty first name and SMITH give just
// SMITH.
QString joined(const QStringList& parts, const QString& separator) {
    QStringList present;
    for (const QString& part : parts) {
        if (!part.isEmpty()) {
            present << part;
        }
    }
    return present.join(separator);
}

QString shipTo(const Recordset& line) {
    const QString name = joined({field(line, "first_name"), field(line, "last_name")}, " ");
    const QString place = joined(
        {field(line, "city"), joined({field(line, "state"), field(line, "zip_code")}, " ")}, ", ");
    return joined({name, field(line, "address_1"), field(line, "ADDRESS_2"), place}, "\n");
}

}  // namespace

PrintedDocument pickList(Recordset& lines, std::int64_t count, const QDate& printed) {
    using Align = PrintedDocument::Align;
    PrintedDocument list(QStringLiteral("Pick List"),
                         QStringLiteral("pick-list-") + field(lines, "order_number"));
    list.addField(QStringLiteral("Order #:"), field(lines, "order_number"));
    list.addField(QStringLiteral("Customer #:"), field(lines, "customer_number"));
    list.addField(QStringLiteral("Ship to:"), shipTo(lines));
    list.addField(QStringLiteral("Status:"), field(lines, "status"));
    list.addField(QStringLiteral("Printed:"), printed.toString(Qt::ISODate));
    list.addTable({{QStringLiteral("Item No."), Align::Centre},
                   {QStringLiteral("Item Name"), Align::Left},
                   {QStringLiteral("Loc'n"), Align::Centre},
                   {QStringLiteral("Qty"), Align::Centre},
                   {QStringLiteral("Picked"), Align::Centre}});
    std::int64_t items = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        list.addRow({field(lines, "item_number"), field(lines, "short_description"),
                     field(lines, "location"), field(lines, "quantity"), QString()});
        items += lines.Fields(QStringLiteral("quantity")).toInteger();
        // Stops short of the last line, so the recordset is not moved past the records counted.
        if (i + 1 < count) {
            lines.MoveNext();
        }
    }
    list.addTotal(QStringLiteral("Lines:"), QString::number(count));
    list.addTotal(QStringLiteral("Items:"), QString::number(items));
    return list;
}
