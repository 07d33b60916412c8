/*
 * Builds the rows of a demonstration folder from two fixed lists, one of customers and one of
 * orders that point into it by index. Customer numbers are derived from the names and order
 * numbers from the customer numbers, so the two tables agree by construction. Each order line
 * becomes a row that repeats the customer's fields and takes description, location and price from
 * the inventory passed in. Amounts are worked out as text through Module1, first per line, then
 * per order.
 */
#include "tools/DemoData.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "money/Module1.h"
#include "tools/OrderSchema.h"

namespace {

// The marker of an order line's checkout field that is not known yet.
constexpr int kNotSet = -1;

struct DemoCustomer {
    QString firstName, lastName, address1, address2, city, state, zipCode, phoneNumber;
};

struct DemoLine {
    int itemNumber;
    int quantity;
};

struct DemoPayment {
    QString type;
    QString cardLastFour;
    QString expirationDate;
    int confirmationNumber;
    QString status;  // as the fixed-width field holds it
};

// The customer index is used unchecked as a subscript in orderRows, so inserting a customer in the
// middle of the list means renumbering the orders that point past it.
struct DemoOrder {
    int customer;  // index into the customer list
    std::vector<DemoLine> lines;
    std::optional<DemoPayment> payment;  // none: stored but never checked out
};

const std::vector<DemoCustomer>& customers() {
    static const std::vector<DemoCustomer> list = {
        {"JANE", "SMITH", "12 ELM STREET", "", "SPRINGFIELD", "IL", "62701", "217-555-0143"},
        {"JOHN", "SMITH", "48 OAK AVENUE", "APT 3B", "SPRINGFIELD", "IL", "62704", "217-555-0178"},
        {"ANN", "LI", "7 HARBOR ROAD", "", "PORTLAND", "ME", "04101", "207-555-0112"},
        {"ROBERT", "JOHNSON", "310 MAPLE DRIVE", "SUITE 200", "MADISON", "WI", "53703",
         "608-555-0190"},
        {"PATRICK", "O'NEIL", "95 RIVER LANE", "", "SAVANNAH", "GA", "31401", "912-555-0135"},
        {"MARIA", "GARCIA", "1600 CEDAR COURT", "", "AUSTIN", "TX", "78701", "512-555-0166"},
    };
    return list;
}

const std::vector<DemoOrder>& orders() {
    static const std::vector<DemoOrder> list = {
        {0, {{1330, 1}, {1001, 1}}, DemoPayment{"VISA", "4242", "08/29", 154321, "SHIPPED   "}},
        {3,
         {{2012, 4}, {3012, 6}},
         DemoPayment{"MASTER CARD", "5100", "03/30", 118402, "PENDING   "}},
        {2, {{1350, 3}}, std::nullopt},
    };
    return list;
}

// Three letters of the last name padded with X, then the first initial.
QString customerPrefix(const DemoCustomer& c) {
    // left(3) cuts long names and leftJustified fills short ones: JANE SMITH gives SMIJ, ANN LI
    // gives LIXA.
    return c.lastName.left(3).leftJustified(3, QLatin1Char('X')) + c.firstName.left(1);
}

// Customer numbers in list order: each prefix counts from 01.
QStringList customerNumbers() {
    QStringList numbers;
    for (const DemoCustomer& c : customers()) {
        const QString prefix = customerPrefix(c);
        // Counts the numbers already given out under this prefix, so list order decides: JANE
        // SMITH gets SMIJ01 and JOHN SMITH after her SMIJ02. Swapping the two in the list would
        // swap their numbers.
        const auto taken = std::count_if(numbers.cbegin(), numbers.cend(),
                                         [&](const QString& n) { return n.startsWith(prefix); });
        numbers << prefix + QStringLiteral("%1").arg(taken + 1, 2, 10, QLatin1Char('0'));
    }
    return numbers;
}

// The order's totals as the checkout writes them into every line: tax 4.5 %;
// shipping and handling a flat $ 4.50 while 5 % of the product total stays
// below that, 5 % from there on.
struct OrderTotals {
    QString tax, shipping, total;
};

OrderTotals totalsFor(const QString& productTotal) {
    using Module1::Currency;
    using Module1::Factor;
    const QString tax = Module1::MultiplyMoney(productTotal, QStringLiteral("0.045"));
    // 5 % reaches 4.50 at a product total of 90.00. A total of 80.00 gives 4.00 and so the flat
    // charge, 100.00 gives 5.00 and takes the percentage; at 90.00 itself both ways come to 4.50.
    const bool flat = Currency::fromText(productTotal) * Factor::leadingNumber("0.05") <
                      Currency::fromText(QStringLiteral("4.5"));
    const QString shipping = flat ? QStringLiteral("$ 4.50")
                                  : Module1::MultiplyMoney(productTotal, QStringLiteral("0.05"));
    return {tax, shipping, Module1::AddMoney(productTotal, Module1::AddMoney(shipping, tax))};
}

// A line's amount: its unit price in plain text form times the quantity.
QString lineTotal(const SampleItem& item, int quantity) {
    return Module1::MultiplyMoney(QString::number(item.unitPrice()), QString::number(quantity));
}

// The result refers into inventory, so it is valid only while that vector lives unchanged. An
// unknown number is a std::logic_error because the item numbers are fixed in orders(): the lists
// disagree, not someone's input.
const SampleItem& itemNumbered(const std::vector<SampleItem>& inventory, int number) {
    const auto it = std::find_if(inventory.cbegin(), inventory.cend(),
                                 [&](const SampleItem& item) { return item.number == number; });
    if (it == inventory.cend()) {
        throw std::logic_error("a demonstration order names an item that is not in stock");
    }
    return *it;
}

TableRows customerRows() {
    TableRows rows{QStringLiteral("cidb"), orderColumnNames(QStringLiteral("cidb")), {}};
    const QStringList numbers = customerNumbers();
    for (std::size_t i = 0; i < customers().size(); ++i) {
        const DemoCustomer& c = customers()[i];
        rows.rows.push_back({numbers[i], c.firstName, c.lastName, c.address1, c.address2, c.city,
                             c.state, c.zipCode, c.phoneNumber});
    }
    return rows;
}

TableRows orderRows(const std::vector<SampleItem>& inventory) {
    TableRows rows{QStringLiteral("ordb"), orderColumnNames(QStringLiteral("ordb")), {}};
    const QStringList numbers = customerNumbers();
    QStringList orderNumbers;
    for (const DemoOrder& order : orders()) {
        const DemoCustomer& c = customers()[order.customer];
        const QString customerNumber = numbers[order.customer];
        // Counts this customer's earlier orders for the suffix: the first order of SMIJ01 becomes
        // SMIJ01-01, a second would be SMIJ01-02. The hyphen in the search keeps out a longer
        // customer number that begins the same way.
        const auto earlier = std::count_if(
            orderNumbers.cbegin(), orderNumbers.cend(),
            [&](const QString& n) { return n.startsWith(customerNumber + QLatin1Char('-')); });
        const QString orderNumber =
            customerNumber + QStringLiteral("-%1").arg(earlier + 1, 2, 10, QLatin1Char('0'));
        orderNumbers << orderNumber;

        // The lines are summed in a pass of their own because each row of a paid order carries the
        // totals of the whole order.
        QString productTotal = QStringLiteral("0");
        for (const DemoLine& line : order.lines) {
            productTotal = Module1::AddMoney(
                productTotal, lineTotal(itemNumbered(inventory, line.itemNumber), line.quantity));
        }
        const OrderTotals totals = totalsFor(productTotal);

        for (const DemoLine& line : order.lines) {
            const SampleItem& item = itemNumbered(inventory, line.itemNumber);
            // These fifteen values fill ordb by position from order_number to product_total;
            // either branch below adds ten more, which makes the 25 columns of the table.
            // product_total gets the amount of this line, not the sum over the order.
            std::vector<Value> row{orderNumber,
                                   customerNumber,
                                   c.firstName,
                                   c.lastName,
                                   c.address1,
                                   c.address2,
                                   c.city,
                                   c.state,
                                   c.zipCode,
                                   item.number,
                                   item.shortDescription,
                                   item.location,
                                   line.quantity,
                                   item.unitPrice(),
                                   lineTotal(item, line.quantity)};
            if (order.payment) {
                const DemoPayment& p = *order.payment;
                // The two kNotSet values land in AUTHORIZATION_NUMBER and SHIP_DATE, which stay
                // open even on the order marked as shipped.
                row.insert(row.end(),
                           {totals.tax, totals.shipping, totals.total, p.type, p.cardLastFour,
                            p.expirationDate, kNotSet, p.confirmationNumber, kNotSet, p.status});
            } else {
                row.insert(row.end(), 9, Value(kNotSet));  // tax to SHIP_DATE
                row.emplace_back();                        // no status yet
            }
            rows.rows.push_back(row);
        }
    }
    return rows;
}

}  // namespace

std::vector<TableRows> demoRows(const std::vector<SampleItem>& inventory) {
    return {customerRows(), orderRows(inventory)};
}
