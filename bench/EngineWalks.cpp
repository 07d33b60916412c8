#include "bench/EngineWalks.h"

#include <memory>

#include "bench/Measure.h"
#include "bench/ShopFile.h"
#include "data/Database.h"
#include "data/Jet.h"
#include "data/Recordset.h"

namespace {

struct Walks {
    std::int64_t lines = 0;
    double alone = 0, othersWrite = 0, editEach = 0;
};

// The walk the checkout and shipping forms make over an order's lines.
template <typename Step>
void walk(Recordset& lines, const QString& criterion, Step step) {
    for (lines.FindFirst(criterion); !lines.NoMatch(); lines.FindNext(criterion)) {
        step();
    }
}

Walks measure(Database& db, const QString& account) {
    const QString criterion = fieldIs(QStringLiteral("customer_number"), account);
    const auto lines =
        db.OpenRecordset("SELECT * from ordb where " + criterion + " ORDER BY order_number");
    // Another data control on the same file, writing a line of another order.
    const auto other =
        db.OpenRecordset("SELECT * from ordb where " + fieldIs("order_number", account + "-99"));
    if (other->IsEOF()) {
        other->AddNew();
        other->Collect("order_number", account + "-99");
        other->Update();
        other->MoveFirst();
    }
    Walks w;
    std::int64_t read = 0;
    // Each walk starts from an empty page cache, so that the shorter one is not
    // read from memory while the longer one comes from the file.
    const auto cold = [&] { db.execute("PRAGMA shrink_memory"); };
    cold();
    w.alone = seconds(
        [&] { walk(*lines, criterion, [&] { read += lines->Fields("quantity").toInteger(); }); });
    int flip = 0;
    cold();
    w.othersWrite = seconds([&] {
        walk(*lines, criterion, [&] {
            read += lines->Fields("quantity").toInteger();
            other->Edit();
            other->Collect("quantity", ++flip);
            other->Update();
        });
    });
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

}  // namespace

Walks medianOf(const std::vector<Walks>& runs) {
    Walks m;
    m.lines = runs.front().lines;
    std::vector<double> alone, others, edit;
    for (const Walks& w : runs) {
        alone.push_back(w.alone);
        others.push_back(w.othersWrite);
        edit.push_back(w.editEach);
    }
    m.alone = median(alone);
    m.othersWrite = median(others);
    m.editEach = median(edit);
    return m;
}

void benchFindWalks(const QString& bigFile, int fewLines, int manyLines, int rounds) {
    const auto db = Database::open(bigFile, Database::Access::Exclusive);
    // The disk's flush after every write would swamp the engine's own cost, which is
    // what grows with the lines; the AddNew figures below keep the flush.
    db->execute("PRAGMA synchronous = OFF");
    std::vector<Walks> fewRuns, manyRuns;
    for (int i = 0; i < rounds; ++i) {
        fewRuns.push_back(measure(*db, heavyAccountNumber(0)));
        manyRuns.push_back(measure(*db, heavyAccountNumber(1)));
    }
    const Walks few = medianOf(fewRuns);
    const Walks many = medianOf(manyRuns);
    printHeading(QStringLiteral("Find walks over one account's lines of 1M (s, median of %1, "
                                "no flush)")
                     .arg(rounds),
                 QStringLiteral("%1 lines").arg(few.lines),
                 QStringLiteral("%1 lines").arg(many.lines));
    printRatio(QStringLiteral("FindFirst/FindNext, reading a field"), few.alone, many.alone);
    printRatio(QStringLiteral("the same, another recordset writing at each step"), few.othersWrite,
               many.othersWrite);
    printRatio(QStringLiteral("the same, editing each line found (Edit/Collect/Update)"),
               few.editEach, many.editEach);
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
