/*
 * Reads a database back and reports what it holds: SQLite's own verdict on the file, whether the
 * lines of each order agree and fit its status, and the full rows of a table. checkOrders groups
 * the rows of ordb by order number and passes each group to checkOrder, which adds its counts and
 * faults to one shared OrderCheck. Faults are collected as text, so one bad order does not stop
 * the rest.
 */
#include "tests/faults/StoredOrders.h"

#include <map>

#include "data/Database.h"
#include "data/Statement.h"
#include "tests/support/DatabaseFile.h"

namespace {

// The fields an order holds once for all its lines.
// clang-format off
const char* const kOrderFields[] = {
    "tax", "SHIPPING", "total_cost",
    "PAYMENT_TYPE", "CREDIT_CARD_NUMBER", "EXPIRATION_DATE", "AUTHORIZATION_NUMBER",
    "confirmation_number", "SHIP_DATE", "status"};
// clang-format on
constexpr int kTotalCost = 2;
// An index into kOrderFields, counted from 0. A field inserted earlier in that list shifts these
// numbers.
constexpr int kPaymentType = 3;
constexpr int kStatus = 9;

const QString kNotSet = QStringLiteral("-1");

// What one order's lines hold in the order fields, line by line.
using OrderLines = std::vector<QStringList>;

// Needs at least one line, since front() of an empty vector is undefined; checkOrders makes an
// entry only as it adds a line. Lines that differ are reported once, and the order is then left
// out of the confirmed and shipped counts.
void checkOrder(const QString& number, const OrderLines& lines, OrderCheck& check) {
    const QStringList& first = lines.front();
    for (const QStringList& line : lines) {
        if (line != first) {
            check.faults << QStringLiteral("%1: its lines differ: [%2] and [%3]")
                                .arg(number, first.join(", "), line.join(", "));
            return;
        }
    }
    const QString status = first[kStatus].trimmed();
    if (status.isEmpty()) {
        // Only the exact text -1 means no payment. A null reads as "" and so counts as paid.
        if (first[kPaymentType] != kNotSet) {
            check.faults << number + QStringLiteral(": paid but not confirmed");
        }
        return;
    }
    ++check.confirmed;
    // Shipped orders are counted among the confirmed too. An unknown status also counts as
    // confirmed and can earn a second fault below.
    if (status == QLatin1String("SHIPPED")) {
        ++check.shipped;
        check.shippedOrders << number;
    } else if (status != QLatin1String("PENDING")) {
        check.faults << QStringLiteral("%1: the status is \"%2\"").arg(number, first[kStatus]);
    }
    if (first[kTotalCost] == kNotSet || first[kPaymentType] == kNotSet) {
        check.faults
            << QStringLiteral("%1: %2 without its totals or payment").arg(number, first[kStatus]);
    }
}

}  // namespace

QString integrityCheck(Database& db) {
    Statement check(db.handle(), QStringLiteral("PRAGMA integrity_check"));
    QStringList found;
    // SQLite answers with the single row "ok" when it finds nothing wrong, otherwise with one row
    // for each problem.
    while (check.step()) {
        found << check.column(0).text();
    }
    return found.join(QLatin1Char('\n'));
}

OrderCheck checkOrders(Database& db) {
    QStringList fields;
    for (const char* field : kOrderFields) {
        fields << QLatin1String(field);
    }
    Statement lines(db.handle(), QStringLiteral("SELECT order_number, %1 FROM ordb ORDER BY rowid")
                                     .arg(fields.join(QLatin1String(", "))));
    std::map<QString, OrderLines> orders;
    while (lines.step()) {
        QStringList values;
        // Column 0 is the order number, so column i lands at place i - 1, matching kOrderFields.
        for (int i = 1; i < lines.columnCount(); ++i) {
            values << lines.column(i).text();
        }
        orders[lines.column(0).text()].push_back(values);
    }
    OrderCheck check;
    check.orders = static_cast<int>(orders.size());
    for (const auto& [number, orderLines] : orders) {
        checkOrder(number, orderLines, check);
    }
    return check;
}

std::vector<QStringList> tableRows(Database& db, const QString& table) {
    // A table name cannot be bound as a parameter, so it is quoted into the text.
    Statement rows(db.handle(),
                   QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quoteIdentifier(table)));
    std::vector<QStringList> all;
    while (rows.step()) {
        QStringList values;
        for (int i = 0; i < rows.columnCount(); ++i) {
            values << valueWithKind(rows.column(i));
        }
        all.push_back(values);
    }
    return all;
}
