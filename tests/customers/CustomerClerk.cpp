/*
 * Drives the customer form as a clerk would and reads or fills the customer table behind it.
 * Typing and searching go through the form's fields and button, while the two free functions go
 * past the form to the file. What the form saved can so be compared with the rows read back.
 */
#include "tests/customers/CustomerClerk.h"

#include "customers/CustomerInformation.h"
#include "customers/CustomerSearch.h"
#include "data/Database.h"
#include "data/Jet.h"
#include "tests/support/DatabaseFile.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/MainWindow.h"
#include "ui/TextBox.h"

CustomerClerk::CustomerClerk(WorkFolder::Contents contents)
    : Clerk(contents), form(program.customerForm()) {}

void CustomerClerk::typeCustomer(const TypedCustomer& customer) {
    type(form.tf_first_name, customer.first);
    type(form.tf_last_name, customer.last);
    type(form.tf_address1, customer.address1);
    type(form.tf_address2, customer.address2);
    type(form.tf_city, customer.city);
    type(form.tf_state, customer.state);
    type(form.tf_zip_code, customer.zip);
    type(form.tf_phone_number, customer.phone);
}

CustomerSearch* CustomerClerk::search(const QString& number, const QString& first,
                                      const QString& last) {
    type(form.tf_customer_number, number);
    type(form.tf_first_name, first);
    type(form.tf_last_name, last);
    click(form.pb_search);
    return forms.loaded<CustomerSearch>();
}

std::map<QString, QStringList> storedCustomers() {
    std::map<QString, QStringList> stored;
    for (const std::vector<Value>& row : storedRecords(QStringLiteral("cidb")).rows) {
        QStringList values;
        for (const Value& value : row) {
            values << value.text();
        }
        // The number is the first column of the row; were two rows to share one, the later would
        // replace the earlier.
        stored[values.front()] = values;
    }
    return stored;
}

void storeCustomers(const QStringList& numbers, const QString& first, const QString& last) {
    const auto db = Database::open(QStringLiteral("olv.mdb"));
    // One transaction takes in all the inserts, so a long list is committed once.
    db->execute(QStringLiteral("BEGIN"));
    for (const QString& number : numbers) {
        // Given three strings at once, arg fills the places in one pass, so a %2 inside a name
        // stays as it is.
        db->execute(QStringLiteral("INSERT INTO cidb (customer_number, first_name, last_name, "
                                   "PHONE_NUMBER) VALUES (%1, %2, %3, '555-000-0000')")
                        .arg(quoteText(number), quoteText(first), quoteText(last)));
    }
    db->execute(QStringLiteral("COMMIT"));
}
