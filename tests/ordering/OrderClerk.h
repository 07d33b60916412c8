#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "tests/app/Clerk.h"
#include "tests/support/CaseName.h"
#include "tests/support/Printing.h"

// The clerk at the order forms of the started program; the road to an order is every
// clerk's.
class OrderClerk : public Clerk {
public:
    explicit OrderClerk(WorkFolder::Contents contents = WorkFolder::Demo);
};

// A complete customer stored straight into the file, its names and address made up.
void storeCustomer(const QString& number, const QString& first = QStringLiteral("TEST"),
                   const QString& last = QStringLiteral("CUSTOMER"));
// Bare order lines stored straight into the file: an order number and its customer.
void storeLines(const QString& customerNumber, const QStringList& orderNumbers);

// The stored lines of one order, each with its 25 fields in the order of the record;
// a field without a value reads "(null)".
std::vector<QStringList> storedLines(const QString& orderNumber);
// Every stored line's order number, sorted.
QStringList storedOrderNumbers();
