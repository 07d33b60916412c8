// How the engine's costs grow: a FindFirst/FindNext walk over n matching order
// lines, the same walk editing each line, and AddNew/Update in a big table,
// on a generated file of 100,000 customers and 1,000,000 order lines.
//
//   bench_engine [--sync]
//
// By default the engine's connection writes without waiting for the disk
// (PRAGMA synchronous = OFF), so that the figures show the engine's own work
// rather than the disk's flush time; --sync keeps SQLite's usual flushing.
#include <cstdio>
#include <functional>
#include <memory>

#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>

#include <sqlite3.h>

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Jet.h"
#include "data/Recordset.h"
#include "tools/OrderSchema.h"

namespace {

constexpr int customerCount = 100'000;
constexpr int lineCount = 1'000'000;

// Customer 0 has 1,000 lines and customer 1 has 10,000, spread through the table;
// the other lines belong to the other customers, about ten each.
int customerOfLine(int line) {
    // Multiples of 1000 can never leave 1 when divided by 100, so this test and the next do not
    // compete for a line, and the counts come out at exactly 1,000 and 10,000.
    if (line % 1000 == 0) {
        return 0;
    }
    if (line % 100 == 1) {
        return 1;
    }
    return 2 + line % (customerCount - 2);
}

// Writes the customer as four base-26 letters, the last one changing fastest: 0 is AAAA01, 1 is
// AAAB01, 27 is AABB01. Four letters tell 456,976 customers apart, so larger counts would repeat
// numbers.
QString customerNumber(int customer) {
    QString prefix;
    for (int i = 0, rest = customer; i < 4; ++i, rest /= 26) {
        prefix.prepend(QChar(u'A' + rest % 26));
    }
    return prefix + QStringLiteral("01");
}

// Runs work once and returns the elapsed time, not processor time. An exception from work passes
// through to the caller.
double seconds(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return double(clock.nsecsElapsed()) / 1e9;
}

struct RawDb {
    sqlite3* db = nullptr;
    explicit RawDb(const QString& path) {
        if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) {
            throw DbError(QStringLiteral("cannot open %1").arg(path));
        }
    }
    ~RawDb() { sqlite3_close(db); }
    void exec(const char* sql) const {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
        }
    }
};

// Fills a new order file with raw SQLite in one transaction: the engine is not
// what is measured here.
void buildFile(const QString& path, int customers, int lines) {
    createOrderDatabaseFile(path, true);
    const RawDb raw(path);
    raw.exec("PRAGMA synchronous = OFF; PRAGMA journal_mode = OFF; BEGIN");
    sqlite3_stmt* customer = nullptr;
    sqlite3_prepare_v2(raw.db,
                       "INSERT INTO cidb VALUES (?1, 'FIRST', 'LAST', '1 MAIN ST', '', 'BOSTON', "
                       "'MA', '02101', '617-555-0100')",
                       -1, &customer, nullptr);
    for (int c = 0; c < customers; ++c) {
        const QByteArray number = customerNumber(c).toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy; number dies at the end of the pass,
        // while the binding stays until it is replaced.
        sqlite3_bind_text(customer, 1, number.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(customer);
        // A statement that has been stepped must be reset before new values can be bound to it.
        sqlite3_reset(customer);
    }
    // sqlite3_close refuses to close a connection that still has open statements, so both are
    // finalized here.
    sqlite3_finalize(customer);

    sqlite3_stmt* line = nullptr;
    sqlite3_prepare_v2(raw.db,
                       "INSERT INTO ordb VALUES (?1, ?2, 'FIRST', 'LAST', '1 MAIN ST', '', "
                       "'BOSTON', 'MA', '02101', ?3, 'WIDGET', 'A-01', 2, 4.5, '$ 9.00', -1, -1, "
                       "-1, -1, -1, -1, -1, -1, -1, NULL)",
                       -1, &line, nullptr);
    std::vector<int> linesOf(std::size_t(customers), 0);
    for (int i = 0; i < lines; ++i) {
        const int c = customerOfLine(i) % customers;
        // Up to 102 lines share an order number. 99 orders of 102 hold 10,098 lines, so the
        // customer with 10,000 lines gets through without using a number twice.
        const int seq = 1 + (linesOf[std::size_t(c)]++ / 102) % 99;
        const QByteArray number = customerNumber(c).toUtf8();
        const QByteArray order = number + '-' + QByteArray::number(seq).rightJustified(2, '0');
        sqlite3_bind_text(line, 1, order.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(line, 2, number.constData(), -1, SQLITE_TRANSIENT);
        // Items run from 1 to 500. main relies on no item being -5, and findWalk on all of them
        // being positive.
        sqlite3_bind_int(line, 3, 1 + i % 500);
        sqlite3_step(line);
        sqlite3_reset(line);
    }
    sqlite3_finalize(line);
    raw.exec("COMMIT");
}

// n is the number of lines walked; the rest are seconds for one pass each.
struct Walks {
    std::int64_t n = 0;
    double open = 0, find = 0, like = 0, whole = 0, edit = 0, remove = 0;
};

std::int64_t findWalk(Recordset& rs, const QString& condition) {
    std::int64_t found = 0;
    for (rs.FindFirst(condition); !rs.NoMatch(); rs.FindNext(condition)) {
        // Reads a field of each match, so that the walk includes getting at the row and not just
        // finding it.
        found += rs.Fields("item_number").toInteger() > 0;
    }
    return found;
}

// The order of the steps matters: the read-only walks come first, and the last step deletes the
// customer's lines from the file, so a customer can be measured only once per file. whole is the
// caller's recordset over all of ordb.
Walks measureWalks(Database& db, Recordset& whole, const QString& customer) {
    Walks w;
    const QString criterion = "[customer_number] = " + quoteText(customer);
    const QString source = "SELECT * from ordb where " + criterion + " ORDER BY order_number";
    std::shared_ptr<Recordset> rs;
    w.open = seconds([&] { rs = db.OpenRecordset(source); });
    w.n = rs->RecordCount();
    w.find = seconds([&] { findWalk(*rs, criterion); });
    // For customer AAAA01 the pattern is AAAA01-*, which fits each of the customer's order
    // numbers. The recordset holds only those lines, so this walk visits the same rows as the one
    // before.
    const QString like = "[order_number] LIKE " + quoteText(escapeLikePattern(customer) + "-*");
    w.like = seconds([&] { findWalk(*rs, like); });
    w.whole = seconds([&] { findWalk(whole, criterion); });
    w.edit = seconds([&] {
        for (rs->FindFirst(criterion); !rs->NoMatch(); rs->FindNext(criterion)) {
            rs->Edit();
            // status is in neither the criterion nor the sort order, so the edited line still
            // matches and the walk goes on from its place.
            rs->Collect("status", "PENDING");
            rs->Update();
        }
    });
    w.remove = seconds([&] {
        // Searches from the front after each deletion, since the found line is gone; the loop ends
        // when no line of the customer is left.
        for (rs->FindFirst(criterion); !rs->NoMatch(); rs->FindFirst(criterion)) {
            rs->Delete();
            rs->MoveFirst();
        }
    });
    return w;
}

// Seconds per added line over a batch of AddNew/Update.
double addBatch(Database& db, int count) {
    // Opened outside the timing, so only the adding counts. It starts empty: the generated numbers
    // for 100,000 customers begin with A to F, never with N.
    const auto rs = db.OpenRecordset("SELECT * from ordb where customer_number = 'NEWC01'");
    return seconds([&] {
               for (int i = 0; i < count; ++i) {
                   rs->AddNew();
                   rs->Collect("order_number", "NEWC01-01");
                   rs->Collect("customer_number", "NEWC01");
                   rs->Collect("item_number", i);
                   rs->Collect("quantity", 1);
                   rs->Collect("tax", -1);
                   rs->Update();
               }
           }) /
           count;
}

void prepare(Database& db, bool sync) {
    // synchronous belongs to a connection, not to the file, so what buildFile set on its own
    // connection has no effect here.
    if (!sync) {
        db.execute("PRAGMA synchronous = OFF");
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool sync = argc > 1 && QString::fromLocal8Bit(argv[1]) == "--sync";
    try {
        // Declared before the databases, so it is destroyed after them and the folder is removed
        // once they are released.
        QTemporaryDir dir;
        const QString big = dir.filePath("big.mdb");
        const QString small = dir.filePath("small.mdb");
        std::printf("flushing to disk on each write: %s\n", sync ? "yes (--sync)" : "no");
        const double built = seconds([&] { buildFile(big, customerCount, lineCount); });
        // The small table is the yardstick for addBatch alone; its building is not timed.
        buildFile(small, 1000, 1000);
        std::printf("built %d customers and %d order lines in %.1f s\n\n", customerCount, lineCount,
                    built);

        const auto db = Database::open(big, Database::Access::Exclusive);
        prepare(*db, sync);
        std::shared_ptr<Recordset> whole;
        const double wholeOpen = seconds([&] { whole = db->OpenRecordset("ordb"); });
        // Its first find also maps its million keys to their places, once.
        const double firstFind = seconds([&] { whole->FindFirst("item_number = -5"); });
        std::printf("open \"ordb\" (%lld row keys): %.3f s; its first find: %.3f s\n\n",
                    static_cast<long long>(whole->RecordCount()), wholeOpen, firstFind);

        const Walks a = measureWalks(*db, *whole, customerNumber(0));
        const Walks b = measureWalks(*db, *whole, customerNumber(1));
        // Lets go of the recordset over the whole table before the AddNew timing begins.
        whole.reset();
        std::printf("%-58s %10s %10s %7s\n", "walk over the n lines of one customer (s)", "n=1,000",
                    "n=10,000", "ratio");
        const auto row = [](const char* what, double x, double y) {
            std::printf("%-58s %10.4f %10.4f %7.1f\n", what, x, y, y / x);
        };
        std::printf("(n measured: %lld and %lld)\n", static_cast<long long>(a.n),
                    static_cast<long long>(b.n));
        row("open the recordset of the customer's lines", a.open, b.open);
        row("FindFirst/FindNext [customer_number] = ...", a.find, b.find);
        row("FindFirst/FindNext [order_number] LIKE '...-*'", a.like, b.like);
        row("the same find on the whole table \"ordb\"", a.whole, b.whole);
        row("find; Edit; Collect; Update; FindNext", a.edit, b.edit);
        row("FindFirst; Delete; MoveFirst", a.remove, b.remove);
        std::printf("(ratio: n=10,000 over n=1,000; 10 is linear, 100 would be quadratic)\n");

        const int batch = 2000;
        const double inBig = addBatch(*db, batch);
        const auto smallDb = Database::open(small, Database::Access::Exclusive);
        prepare(*smallDb, sync);
        // The same batch goes into both tables, so a ratio near 1 means that the cost of adding a
        // line does not grow with the table.
        const double inSmall = addBatch(*smallDb, batch);
        std::printf("\nAddNew/Update, %d lines, microseconds per line:\n", batch);
        std::printf("  into a table of %7d lines: %8.1f\n", 1000, inSmall * 1e6);
        std::printf("  into a table of %7d lines: %8.1f   (ratio %.2f)\n", lineCount, inBig * 1e6,
                    inBig / inSmall);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_engine: %s\n", e.what());
        return 1;
    }
}
