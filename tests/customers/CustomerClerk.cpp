#include "tests/customers/CustomerClerk.h"

#include <stdexcept>

#include <QAbstractButton>
#include <QTest>

#include "customers/CustomerInformation.h"
#include "customers/CustomerSearch.h"
#include "data/Database.h"
#include "data/Jet.h"
#include "data/Recordset.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/Grid.h"
#include "ui/MainWindow.h"
#include "ui/TextBox.h"

namespace {

// Key by key, as a keyboard or an input method sends them: one event a character, an
// emoji's two UTF-16 units in one event (QTest::keyClicks sends only Latin-1).
void typeKeys(QWidget* widget, const QString& keys) {
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar c = keys[i];
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
            continue;
        }
        const qsizetype units = c.isHighSurrogate() && i + 1 < keys.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, keys.mid(i, units),
                            Qt::NoModifier);
        i += units - 1;
    }
}

}  // namespace

CustomerClerk::CustomerClerk(WorkFolder::Contents contents)
    : program(contents), form(program.customerForm()) {}

void CustomerClerk::type(TextBox* box, const QString& keys) {
    QTest::mouseClick(box, Qt::LeftButton);
    box->end(false);
    typeKeys(box, keys);
}

void CustomerClerk::retype(TextBox* box, const QString& keys) {
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    typeKeys(box, keys);
}

void CustomerClerk::click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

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

void CustomerClerk::clickRow(Grid& grid, int row) {
    grid.scrollTo(grid.model()->index(row - 1, 1));
    const QRect cell = grid.cellRect(row, 1);
    if (cell.isEmpty()) {
        throw std::logic_error("no such grid row to click");
    }
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
}

std::map<QString, QStringList> storedCustomers() {
    const auto customers =
        Database::open(QStringLiteral("olv.mdb"))->OpenRecordset(QStringLiteral("cidb"));
    const QStringList fields = customers->FieldNames();
    std::map<QString, QStringList> stored;
    for (std::int64_t i = 0; i < customers->RecordCount(); ++i) {
        QStringList values;
        for (const QString& field : fields) {
            values << customers->Fields(field).text();
        }
        stored[values.front()] = values;
        customers->MoveNext();
    }
    return stored;
}

void storeCustomers(const QStringList& numbers, const QString& first, const QString& last) {
    const auto db = Database::open(QStringLiteral("olv.mdb"));
    db->execute(QStringLiteral("BEGIN"));
    for (const QString& number : numbers) {
        db->execute(QStringLiteral("INSERT INTO cidb (customer_number, first_name, last_name, "
                                   "PHONE_NUMBER) VALUES (%1, %2, %3, '555-000-0000')")
                        .arg(quoteText(number), quoteText(first), quoteText(last)));
    }
    db->execute(QStringLiteral("COMMIT"));
}

QStringList gridColumn(const Grid& grid, int col) {
    QStringList texts;
    for (int row = 1; row < grid.Rows(); ++row) {
        texts << grid.TextMatrix(row, col);
    }
    return texts;
}
