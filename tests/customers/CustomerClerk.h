#pragma once

#include <map>

#include <QString>
#include <QStringList>

#include "tests/app/Clerk.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileDamage.h"
#include "tests/support/Printing.h"

class CustomerInformation;
class CustomerSearch;

// The fields of a customer as the clerk types them, in any case.
struct TypedCustomer {
    QString first, last, address1, address2, city, state, zip, phone;
};

// The clerk at the customer forms of the started program.
class CustomerClerk : public Clerk {
public:
    explicit CustomerClerk(WorkFolder::Contents contents = WorkFolder::Demo);

    // Types every field of a new customer but the number into the customer form.
    void typeCustomer(const TypedCustomer& customer);
    // Types the criteria and clicks "&Search"; the dialog, or null when it has gone.
    CustomerSearch* search(const QString& number, const QString& first, const QString& last);

    CustomerInformation& form;
};

// What the file holds: each customer's nine fields, in the order of the record, by
// customer number.
std::map<QString, QStringList> storedCustomers();
// Stores bare customers (a number and a name) straight into the file.
void storeCustomers(const QStringList& numbers, const QString& first = QStringLiteral("TEST"),
                    const QString& last = QStringLiteral("CUSTOMER"));
