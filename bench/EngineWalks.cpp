#include "bench/EngineWalks.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "bench/Measure.h"
#include "bench/ShopFile.h"
#include "data/Database.h"
#include "data/Jet.h"
#include "data/Recordset.h"

namespace {

struct Walks {
    std::int64_t lines = 0;
    double alone = 0, writeElsewhere = 0, writeOwnLine = 0, editEach = 0;
};

// The walk the checkout and shipping forms make over an order's lines.
template <typename Step>
void walk(Recordset& lines, const QString& criterion, Step step) {
    for (lines.FindFirst(criterion); !lines.NoMatch(); lines.FindNext(criterion)) {
        step();
    }
}

// Another data control on the same file, on the lines of one order, the first of them
// current; an order the file lacks gets one line, of no customer.
std::shared_ptr<Recordset> orderLines(Database& db, const QString& order) {
    const auto lines =
        db.OpenRecordset("SELECT * from ordb where " + fieldIs("order_number", order));
    if (lines->IsEOF()) {
        lines->AddNew();
        lines->Collect("order_number", order);
        lines->Update();
        lines->MoveFirst();
    }
    return lines;
}

Walks measure(Database& db, const QString& account) {
    const QString criterion = fieldIs(QStringLiteral("customer_number"), account);
    const auto lines =
        db.OpenRecordset("SELECT * from ordb where " + criterion + " ORDER BY order_number");
    // No account has an order 00; every one has an order 01, among the lines walked.
    const auto elsewhere = orderLines(db, account + "-00");
    const auto ownOrder = orderLines(db, account + "-01");
    Walks w;
    std::int64_t read = 0;
    int flip = 0;
    const auto readAndWrite = [&](Recordset& other) {
        read += lines->Fields("quantity").toInteger();
        other.Edit();
        other.Collect("quantity", ++flip);
        other.Update();
    };
    // Each walk starts from an empty page cache, so that the shorter one is not
    // read from memory while the longer one comes from the file.
    const auto cold = [&] { db.execute("PRAGMA shrink_memory"); };
    cold();
    w.alone = seconds(
        [&] { walk(*lines, criterion, [&] { read += lines->Fields("quantity").toInteger(); }); });
    cold();
    w.writeElsewhere = seconds([&] { walk(*lines, criterion, [&] { readAndWrite(*elsewhere); }); });
    cold();
    w.writeOwnLine = seconds([&] { walk(*lines, criterion, [&] { readAndWrite(*ownOrder); }); });
    cold();
    w.editEach = seconds([&] {
        walk(*lines, criterion, [&] {
            lines->Edit();
            lines->Collect("tax", "$ 1.00");
            lines->Update();
        });
    });
    w.lines = lines->RecordCount();
    return w;
}

double medianOf(const std::vector<Walks>& runs, double Walks::*figure) {
    std::vector<double> values;
    for (const Walks& w : runs) {
        values.push_back(w.*figure);
    }
    return median(values);
}

// The ratio of the median walks, and the least and greatest ratio of one round's pair.
void printWalkRatio(const QString& what, const std::vector<Walks>& few,
                    const std::vector<Walks>& many, double Walks::*figure) {
    printRatio(what, medianOf(few, figure), medianOf(many, figure));
    double least = 0, greatest = 0;
    for (std::size_t i = 0; i < few.size(); ++i) {
        const double ratio = many[i].*figure / few[i].*figure;
        least = i == 0 ? ratio : std::min(least, ratio);
        greatest = std::max(greatest, ratio);
    }
    std::printf("%-62s %31s %.2fx to %.2fx\n", "", "rounds from", least, greatest);
}

}  // namespace

void benchFindWalks(const QString& bigFile, int fewLines, int manyLines, int rounds) {
    const auto db = Database::open(bigFile, Database::Access::Exclusive);
    // The disk's flush after every write would swamp the engine's own cost, which is
    // what grows with the lines; the AddNew figures below keep the flush.
    db->execute("PRAGMA synchronous = OFF");
    std::vector<Walks> few, many;
    for (int i = 0; i < rounds; ++i) {
        few.push_back(measure(*db, heavyAccountNumber(0)));
        many.push_back(measure(*db, heavyAccountNumber(1)));
    }
    printHeading(QStringLiteral("Find walks over one account's lines of 1M (s, median of %1, "
                                "no flush)")
                     .arg(rounds),
                 QStringLiteral("%1 lines").arg(few.front().lines),
                 QStringLiteral("%1 lines").arg(many.front().lines));
    printWalkRatio(QStringLiteral("FindFirst/FindNext, reading a field"), few, many, &Walks::alone);
    printWalkRatio(QStringLiteral("the same, another recordset writing elsewhere at each step"),
                   few, many, &Walks::writeElsewhere);
    printWalkRatio(QStringLiteral("the same, another recordset writing a line walked"), few, many,
                   &Walks::writeOwnLine);
    printWalkRatio(QStringLiteral("the same, editing each line found (Edit/Collect/Update)"), few,
                   many, &Walks::editEach);
    std::printf("(ratio for %dx the lines; linear is %d)\n", manyLines / fewLines,
                manyLines / fewLines);
}

void benchAddNew(const QString& bigFile, const QString& smallFile) {
    const auto addLines = [](const QString& file) {
        const auto db = Database::open(file, Database::Access::Exclusive);
        const auto rs = db->OpenRecordset("SELECT * from ordb where customer_number = 'NEWC01'");
        constexpr int count = 1000;
        return seconds([&] {
                   for (int i = 0; i < count; ++i) {
                       rs->AddNew();
                       rs->Collect("order_number", "NEWC01-01");
                       rs->Collect("customer_number", "NEWC01");
                       rs->Collect("item_number", i);
                       rs->Collect("tax", -1);
                       rs->Update();
                   }
               }) /
               count * 1000;
    };
    const double small = addLines(smallFile);
    const double big = addLines(bigFile);
    printHeading(QStringLiteral("AddNew/Update of one order line (ms each, flushed to disk)"),
                 QStringLiteral("small file"), QStringLiteral("1M lines"));
    printRatio(QStringLiteral("1,000 lines added, one at a time"), small, big, "ms");
}
