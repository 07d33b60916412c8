/*
 * Fills an SQLite order file with an invented shop, for timing the program on large files.
 * makeShopFolder makes the sample folder, then writes in one transaction the customers that Town_
 * draws, the heavy accounts, and the order lines that OrderWriter composes. Both classes draw from
 * one Draw with a constant seed, so adding, dropping or moving a draw changes the rows that come
 * after it. Customers come first because orders pick from them and copy their names and addresses.
 * The heavy accounts' places in the table are settled before the first order is written, and the
 * other orders fill the gaps.
 */
#include "bench/ShopFile.h"

#include <cstdint>
#include <map>
#include <random>
#include <stdexcept>

#include "data/Database.h"
#include "data/Transaction.h"
#include "money/Module1.h"
#include "tools/OrderSchema.h"
#include "tools/SampleFolder.h"
#include "tools/SampleInventory.h"
#include "tools/TableWriter.h"

namespace {

constexpr std::uint64_t kSeed = 20240611;
// Stands in checkout columns that hold nothing; two of them keep it even in an order that was
// checked out.
constexpr int kNotSet = -1;

struct Weighted {
    const char* name;
    // Counts only against the sum of its own list, which need not be 100,000. The surnames add up
    // to 11,848, so SMITH takes 828 of 11,848 picks from that list, about 7 percent.
    int perHundredThousand;
};

// The commonest surnames with about the share they have in a real population; the
// rest of the town is the long tail below.
// clang-format off
const std::vector<Weighted> kCommonSurnames = {
    {"SMITH", 828}, {"JOHNSON", 655}, {"WILLIAMS", 550}, {"BROWN", 487}, {"JONES", 486},
    {"GARCIA", 386}, {"MILLER", 384}, {"DAVIS", 362}, {"RODRIGUEZ", 326}, {"MARTINEZ", 302},
    {"HERNANDEZ", 290}, {"LOPEZ", 257}, {"GONZALEZ", 250}, {"WILSON", 243}, {"ANDERSON", 240},
    {"THOMAS", 236}, {"TAYLOR", 235}, {"MOORE", 224}, {"JACKSON", 220}, {"MARTIN", 219},
    {"LEE", 211}, {"PEREZ", 197}, {"THOMPSON", 194}, {"WHITE", 191}, {"HARRIS", 180},
    {"SANCHEZ", 179}, {"CLARK", 166}, {"RAMIREZ", 164}, {"LEWIS", 158}, {"ROBINSON", 157},
    {"WALKER", 154}, {"YOUNG", 151}, {"ALLEN", 148}, {"KING", 147}, {"WRIGHT", 146},
    {"SCOTT", 137}, {"TORRES", 136}, {"NGUYEN", 134}, {"HILL", 133}, {"FLORES", 132},
    {"GREEN", 132}, {"ADAMS", 131}, {"NELSON", 130}, {"BAKER", 129}, {"HALL", 127},
    {"RIVERA", 124}, {"CAMPBELL", 121}, {"MITCHELL", 120}, {"CARTER", 120}, {"ROBERTS", 119},
    {"O'BRIEN", 40}, {"O'NEIL", 25}, {"SMITHERS", 8}, {"GOLDSMITH", 6}, {"SMILEY", 5},
    {"SMITHSON", 4}, {"ARROWSMITH", 2}, {"LI", 60}, {"NG", 20}, {"WU", 30},
};
// Some of these names go beyond ASCII, so they must be read with QString::fromUtf8; QLatin1String
// would garble them.
const std::vector<Weighted> kCommonFirstNames = {
    {"JAMES", 1300}, {"MARY", 1100}, {"JOHN", 1250}, {"PATRICIA", 600}, {"ROBERT", 1200},
    {"JENNIFER", 650}, {"MICHAEL", 1150}, {"LINDA", 600}, {"WILLIAM", 950}, {"ELIZABETH", 550},
    {"DAVID", 950}, {"BARBARA", 500}, {"RICHARD", 650}, {"SUSAN", 500}, {"JOSEPH", 600},
    {"JESSICA", 450}, {"THOMAS", 550}, {"SARAH", 450}, {"CHARLES", 550}, {"KAREN", 450},
    {"CHRISTOPHER", 450}, {"NANCY", 400}, {"DANIEL", 450}, {"LISA", 400}, {"MATTHEW", 400},
    {"BETTY", 350}, {"ANTHONY", 350}, {"MARGARET", 350}, {"MARK", 350}, {"SANDRA", 350},
    {"DONALD", 300}, {"ASHLEY", 300}, {"STEVEN", 300}, {"KIMBERLY", 300}, {"PAUL", 300},
    {"EMILY", 300}, {"ANDREW", 300}, {"DONNA", 300}, {"JOSHUA", 300}, {"MICHELLE", 300},
    {"ANN", 150}, {"JOSÉ", 150}, {"ZOË", 40}, {"ÅSA", 10},
};
// clang-format on

const char* const kSyllables[] = {"BAR", "KEN", "LO",  "VAN", "DER", "MOR", "TA",  "SI",
                                  "NE",  "RI",  "HOL", "GAN", "PE",  "WIL", "TON", "ES",
                                  "FIN", "KA",  "ZO",  "MI",  "LAN", "DO",  "STE", "RO",
                                  "BEL", "CA",  "NU",  "SH",  "GRA", "VI"};
const char* const kStreets[] = {"MAIN", "OAK",   "ELM",        "MAPLE", "CEDAR",
                                "PINE", "RIVER", "LAKE",       "HILL",  "CHURCH",
                                "MILL", "PARK",  "WASHINGTON", "HIGH",  "SCHOOL"};
const char* const kStreetKinds[] = {"STREET", "AVENUE", "ROAD", "LANE", "DRIVE", "COURT"};
struct Town {
    const char* city;
    const char* state;
    // The first three digits only; customer() draws the other two.
    const char* zip;
    const char* area;
};
const Town kTowns[] = {
    {"SPRINGFIELD", "IL", "627", "217"}, {"PORTLAND", "ME", "041", "207"},
    {"MADISON", "WI", "537", "608"},     {"SAVANNAH", "GA", "314", "912"},
    {"AUSTIN", "TX", "787", "512"},      {"SALEM", "OR", "973", "503"},
    {"DOVER", "DE", "199", "302"},       {"BOULDER", "CO", "803", "303"},
};
const char* const kPayments[] = {"AMEX", "MASTER CARD", "VISA", "DISCOVER"};

// Draws from a fixed seed with one arithmetic of its own, so every standard
// library makes the same file.
class Draw {
public:
    // Plain modulo on the generator's output, because the standard fixes what mt19937_64 yields
    // but not how std::uniform_int_distribution maps it. n must be above zero; the bias of the
    // modulo is negligible for ranges this small.
    int below(int n) { return int(rng_() % std::uint64_t(n)); }
    bool chance(int percent) { return below(100) < percent; }
    QString digits(int count) {
        QString text;
        for (int i = 0; i < count; ++i) {
            text += QChar(u'0' + below(10));
        }
        return text;
    }
    // Takes the weights off a pick from 0 to total - 1 until it drops below zero. With the
    // surnames, a pick of 900 leaves 72 after SMITH (828) and goes negative at JOHNSON (655).
    // total must be the sum of this list's weights, or the shares shift.
    const char* weighted(const std::vector<Weighted>& names, int total) {
        int pick = below(total);
        for (const Weighted& w : names) {
            if ((pick -= w.perHundredThousand) < 0) {
                return w.name;
            }
        }
        return names.back().name;
    }

private:
    std::mt19937_64 rng_{kSeed};
};

int totalWeight(const std::vector<Weighted>& names) {
    int total = 0;
    for (const Weighted& w : names) {
        total += w.perHundredThousand;
    }
    return total;
}

struct Customer {
    QString number, first, last, address1, address2, city, state, zip, phone;
};

// Holds a reference to the caller's Draw, which must outlive it. The customer numbers are unique
// only within one Town_, since the counters behind them live here, so a single object has to
// number the whole shop.
class Town_ {
public:
    explicit Town_(Draw& draw) : draw_(draw) {}

    QString surname() {
        // About a quarter of a real population carries one of the commonest names.
        if (draw_.chance(27)) {
            return QString::fromUtf8(draw_.weighted(kCommonSurnames, surnameTotal_));
        }
        return rareName(3);
    }
    QString firstName() {
        if (draw_.chance(70)) {
            return QString::fromUtf8(draw_.weighted(kCommonFirstNames, firstTotal_));
        }
        return rareName(2);
    }
    Customer customer() {
        for (;;) {
            Customer c;
            c.first = firstName();
            c.last = surname();
            // Three letters of the surname, filled up with X, and one of the first name: LI and
            // MARY give LIXM.
            const QString prefix = c.last.left(3).leftJustified(3, u'X') + c.first.left(1);
            // A reference into the map, starting at 0 for a new prefix. A full prefix leaves the
            // count alone and draws both names afresh.
            int& taken = sequences_[prefix];
            if (taken == 9999) {
                continue;  // a prefix holds at most 9,999 customers
            }
            // Two digits at least, more when needed: LIXM01, LIXM99, then LIXM100, so a number has
            // six to eight characters.
            c.number = prefix + QString::number(++taken).rightJustified(2, u'0');
            const Town& town = kTowns[draw_.below(std::size(kTowns))];
            c.address1 =
                QStringLiteral("%1 %2 %3")
                    .arg(1 + draw_.below(2000))
                    .arg(QLatin1String(kStreets[draw_.below(std::size(kStreets))]),
                         QLatin1String(kStreetKinds[draw_.below(std::size(kStreetKinds))]));
            c.address2 =
                draw_.chance(15) ? QStringLiteral("APT %1").arg(1 + draw_.below(40)) : QString();
            c.city = QLatin1String(town.city);
            c.state = QLatin1String(town.state);
            c.zip = QLatin1String(town.zip) + draw_.digits(2);
            c.phone = QStringLiteral("%1-555-%2").arg(QLatin1String(town.area), draw_.digits(4));
            return c;
        }
    }

private:
    // Two or three syllables of a long tail of names that few people share.
    QString rareName(int maxSyllables) {
        QString name;
        // A limit of 3 gives two or three syllables; a limit of 2 gives below(1), which is always
        // 0, so first names get exactly two, though a draw is still used up.
        const int count = 2 + draw_.below(maxSyllables - 1);
        for (int i = 0; i < count; ++i) {
            name += QLatin1String(kSyllables[draw_.below(std::size(kSyllables))]);
        }
        return name;
    }

    Draw& draw_;
    int surnameTotal_ = totalWeight(kCommonSurnames);
    int firstTotal_ = totalWeight(kCommonFirstNames);
    std::map<QString, int> sequences_;
};

// Uses no draws, so the accounts themselves do not shift the random sequence. Their numbers cannot
// meet a drawn one: no listed surname and no first syllable can begin a name with WHO.
Customer heavyAccount(int i) {
    return {heavyAccountNumber(i),
            QStringLiteral("ACCOUNTS"),
            QStringLiteral("WHOLESALE"),
            QStringLiteral("1 DEPOT ROAD"),
            QString(),
            QStringLiteral("DOVER"),
            QStringLiteral("DE"),
            QStringLiteral("19901"),
            QStringLiteral("302-555-0100")};
}

// The values go out by position, so their order has to stay that of the cidb columns handed to the
// TableWriter.
std::vector<Value> customerValues(const Customer& c) {
    return {c.number, c.first, c.last, c.address1, c.address2, c.city, c.state, c.zip, c.phone};
}

// The lines of one order, with its checkout fields as far as the order has come.
class OrderWriter {
public:
    OrderWriter(Draw& draw, TableWriter& lines) : draw_(draw), lines_(lines) {}

    // Collects the rows first and writes them last, because the checkout columns repeat the
    // order's tax and total on each line and these are known only when the amounts are added up. A
    // row is 15 values for the customer and the item, then 10 for the checkout.
    void write(const Customer& c, int sequence, int lineCount) {
        const QString order =
            c.number + QStringLiteral("-") + QString::number(sequence).rightJustified(2, u'0');
        const int state = draw_.below(10);  // 0: never checked out, 1-2 pending, else shipped
        QString productTotal = QStringLiteral("0");
        std::vector<std::vector<Value>> rows;
        for (int i = 0; i < lineCount; ++i) {
            const SampleItem& item = inventory_[draw_.below(int(inventory_.size()))];
            const int quantity = 1 + draw_.below(4);
            const QString amount = Module1::MultiplyMoney(QString::number(item.unitPrice()),
                                                          QString::number(quantity));
            productTotal = Module1::AddMoney(productTotal, amount);
            rows.push_back({order, c.number, c.first, c.last, c.address1, c.address2, c.city,
                            c.state, c.zip, item.number, item.shortDescription, item.location,
                            quantity, item.unitPrice(), amount});
        }
        // Tax is 4.5 percent of the products alone; shipping is added untaxed. Products worth 100
        // make 4.50 tax and a total of 109.00.
        const QString tax = Module1::MultiplyMoney(productTotal, QStringLiteral("0.045"));
        const QString shipping = QStringLiteral("$ 4.50");
        const QString total = Module1::AddMoney(productTotal, Module1::AddMoney(tax, shipping));
        // The card, expiry, confirmation and payment are drawn even for an order never checked
        // out, so the number of draws does not depend on the state.
        const QString card = draw_.digits(4);
        const QString expiry = QStringLiteral("%1/%2")
                                   .arg(1 + draw_.below(12), 2, 10, QLatin1Char('0'))
                                   .arg(27 + draw_.below(5));
        const int confirmation = 100000 + draw_.below(100000);
        const char* payment = kPayments[draw_.below(4)];
        for (std::vector<Value>& row : rows) {
            if (state == 0) {
                // Nine unset columns and an empty status match the ten values of the other branch;
                // both must keep the same length and order.
                row.insert(row.end(), 9, Value(kNotSet));
                row.emplace_back();
            } else {
                row.insert(row.end(),
                           {tax, shipping, total, payment, card, expiry, kNotSet, confirmation,
                            kNotSet, state <= 2 ? "PENDING   " : "SHIPPED   "});
            }
            lines_.write(row);
        }
    }

private:
    Draw& draw_;
    TableWriter& lines_;
    const std::vector<SampleItem>& inventory_ = sampleInventory();
};

}  // namespace

// Counts from one and pads to two digits: 0 gives WHOA01, 9 gives WHOA10.
QString heavyAccountNumber(int i) {
    return QStringLiteral("WHOA%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}

void makeShopFolder(const QString& dir, const ShopSize& size) {
    // Drawing a customer from an empty list would divide by zero in Draw::below.
    if (size.lines > 0 && size.customers == 0) {
        throw std::runtime_error("order lines need customers");
    }
    makeSampleFolder(dir, true, false);
    const auto db = Database::open(dir + QStringLiteral("/olv.mdb"));
    db->execute(QStringLiteral("PRAGMA synchronous = OFF"));  // a throw-away file: no flushing
    Draw draw;
    Town_ town(draw);
    Transaction fill(*db);
    TableWriter customerRows(*db, QStringLiteral("cidb"), orderColumnNames(QStringLiteral("cidb")));
    std::vector<Customer> customers;
    customers.reserve(std::size_t(size.customers));
    for (int i = 0; i < size.customers; ++i) {
        customers.push_back(town.customer());
        customerRows.write(customerValues(customers.back()));
    }
    std::vector<Customer> heavy;
    for (std::size_t i = 0; i < size.heavyAccountLines.size(); ++i) {
        heavy.push_back(heavyAccount(int(i)));
        customerRows.write(customerValues(heavy.back()));
    }

    // The heavy accounts' lines fall on strides through the table, a hundred to an
    // order; the others go to orders of one to four lines of customers drawn at random.
    std::vector<int> owner(std::size_t(size.lines), -1);
    for (std::size_t a = 0; a < heavy.size(); ++a) {
        const int stride = size.lines / size.heavyAccountLines[a];
        for (int k = 0; k < size.heavyAccountLines[a]; ++k) {
            owner[std::size_t(k * stride + int(a))] = int(a);
        }
    }
    TableWriter lineRows(*db, QStringLiteral("ordb"), orderColumnNames(QStringLiteral("ordb")));
    OrderWriter orders(draw, lineRows);
    std::vector<int> ordersOf(customers.size(), 0);
    std::vector<int> heavyWritten(heavy.size(), 0);
    for (int line = 0; line < size.lines;) {
        if (const int a = owner[std::size_t(line)]; a >= 0) {
            orders.write(heavy[std::size_t(a)], 1 + heavyWritten[std::size_t(a)]++ / 100 % 99, 1);
            ++line;
            continue;
        }
        const int c = draw.below(int(customers.size()));
        int count = 1 + draw.below(4);
        for (int k = 1; k < count; ++k) {
            if (line + k >= size.lines || owner[std::size_t(line + k)] >= 0) {
                count = k;
            }
        }
        // Numbers run from 01 to 99 per customer; a hundredth order would take 01 again.
        orders.write(customers[std::size_t(c)], 1 + ordersOf[std::size_t(c)]++ % 99, count);
        line += count;
    }
    fill.commit();
}
