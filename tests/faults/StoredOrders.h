#pragma once

#include <vector>

#include <QString>
#include <QStringList>

class Database;

// What the file says of itself: "ok" from SQLite's integrity check, or what it found.
QString integrityCheck(Database& db);

// The orders in ordb, and everything in them that is not whole: lines of one order that
// disagree on the totals, the payment or the status, or a confirmed order without them.
struct OrderCheck {
    int orders = 0;
    int confirmed = 0;  // pending or shipped
    int shipped = 0;
    QStringList shippedOrders;  // their numbers
    QStringList faults;
};
OrderCheck checkOrders(Database& db);

// Every row of a table in stored order, each value with its kind, to show that a failed
// store changed nothing.
std::vector<QStringList> tableRows(Database& db, const QString& table);
