#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "tests/app/Clerk.h"
#include "tests/support/CaseName.h"
#include "tests/support/Printing.h"

class Grid;
class OrderLineSearch;
class ShipOrder;
class ShipStatus;

// One order line as a confirmed (or never confirmed) order holds it in ordb. The item's
// name, place and price come from indb.
struct StoredLine {
    QString order;
    int item;
    int quantity = 1;
    // As the fixed-width field holds it; none for a line whose order was never confirmed.
    std::optional<QString> status = QStringLiteral("PENDING   ");
    QString address = QStringLiteral("12 ELM STREET");
    QString total = QStringLiteral("$ 60.12");
};

// Stores the lines straight into ordb, in the order given, all 25 fields filled as the
// checkout leaves them.
void storeLines(const std::vector<StoredLine>& lines);

// Every row of a table in stored order, each value with its kind, so that a changed type,
// a lost blank or another value shows.
std::vector<QStringList> tableSnapshot(const char* table);

// The clerk at the fulfilment forms of the started program (the demonstration file: a
// shipped order SMIJ01-01 of two lines, a pending JOHR01-01 of two lines and LIXA01-01,
// never checked out).
class FulfilmentClerk : public Clerk {
public:
    FulfilmentClerk();

    // Through the main menu.
    ShipOrder& openShipOrder();
    ShipStatus& openShipStatus();

    // Chooses the status on the ship order form, types the number into the box of a form
    // and clicks its "&Search"; the dialog, or null when it has gone.
    OrderLineSearch* searchOrders(const QString& number, const char* status = "rb_pending");
    OrderLineSearch* searchStatus(const QString& number);
    // Clicks the row of the open dialog and "&Select".
    void select(OrderLineSearch& search, int row = 1);
};
