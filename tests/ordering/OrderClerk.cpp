/*
 * Puts customers and order lines straight into olv.mdb and reads order lines back as text, without
 * going through the program's forms. The file is opened by its bare name, so the current folder
 * decides which database is meant. Values pass through quoteText before they join the SQL, so a
 * quote in a name stays part of the name.
 */
#include "tests/ordering/OrderClerk.h"

#include "data/Database.h"
#include "data/Jet.h"
#include "tests/support/DatabaseFile.h"

OrderClerk::OrderClerk(WorkFolder::Contents contents) : Clerk(contents) {}

void storeCustomer(const QString& number, const QString& first, const QString& last) {
    Database::open(QStringLiteral("olv.mdb"))
        ->execute(QStringLiteral("INSERT INTO cidb VALUES (%1, %2, %3, '1 MAIN ST', '', "
                                 "'DOVER', 'DE', '19901', '302-555-0100')")
                      .arg(quoteText(number), quoteText(first), quoteText(last)));
}

void storeLines(const QString& customerNumber, const QStringList& orderNumbers) {
    const auto db = Database::open(QStringLiteral("olv.mdb"));
    // The inserts share one connection and one transaction, so the lines are stored together at
    // the COMMIT.
    db->execute(QStringLiteral("BEGIN"));
    for (const QString& order : orderNumbers) {
        db->execute(
            QStringLiteral("INSERT INTO ordb (order_number, customer_number) VALUES (%1, %2)")
                .arg(quoteText(order), quoteText(customerNumber)));
    }
    db->execute(QStringLiteral("COMMIT"));
}

std::vector<QStringList> storedLines(const QString& orderNumber) {
    std::vector<QStringList> stored;
    for (const std::vector<Value>& row :
         storedRecords(QStringLiteral("SELECT * FROM ordb WHERE %1")
                           .arg(fieldIs("order_number", orderNumber)))
             .rows) {
        QStringList values;
        for (const Value& value : row) {
            // Spelling out a null keeps it apart from a field that holds an empty text.
            values << (value.isNull() ? QStringLiteral("(null)") : value.text());
        }
        stored.push_back(values);
    }
    return stored;
}

QStringList storedOrderNumbers() {
    const StoredRecords lines =
        storedRecords(QStringLiteral("SELECT * FROM ordb ORDER BY order_number, customer_number"));
    // The column is found by name, so its place in the table may change, but the field must exist:
    // indexOf gives -1 for an unknown name.
    const qsizetype orderNumber = lines.fields.indexOf(QStringLiteral("order_number"));
    QStringList numbers;
    for (const std::vector<Value>& line : lines.rows) {
        numbers << line[orderNumber].text();
    }
    return numbers;
}
