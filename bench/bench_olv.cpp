// The program on a shop's real file, side by side with a bare Qt program and the
// stock sqlite3 tool: start-up, the customer search, peak memory, find walks.
//
//   bench_olv [--rounds N] [--walks FEW,MANY] [--only program|walks|pastes] [--keep DIR]
//
// It makes its files in a temporary folder (the same rows on every run), prints
// each figure beside its yardstick with the ratio, and removes the folder. With
// --keep the files are made in DIR, or taken from there when a run left them.
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "bench/EngineWalks.h"
#include "bench/Measure.h"
#include "bench/ProgramRuns.h"
#include "bench/ShopFile.h"
#include "tools/SampleFolder.h"

namespace {

// An empty only runs all the parts, and an empty keep means the temporary folder.
struct Options {
    int rounds = 7;
    int fewLines = 1000;
    int manyLines = 10000;
    QString only;
    QString keep;
};

// Reads the arguments as pairs of a name and a value, starting after the program's name. Numbers
// that do not parse become 0 and are caught by the check at the end: "--walks 500" leaves
// manyLines at 0, below fewLines, and ends in the usage message.
Options parse(const QStringList& args) {
    Options o;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--rounds")) {
            o.rounds = args[i + 1].toInt();
        } else if (args[i] == QLatin1String("--only")) {
            o.only = args[i + 1];
        } else if (args[i] == QLatin1String("--keep")) {
            o.keep = args[i + 1];
        } else if (args[i] == QLatin1String("--walks")) {
            o.fewLines = args[i + 1].section(u',', 0, 0).toInt();
            o.manyLines = args[i + 1].section(u',', 1, 1).toInt();
        }
    }
    if (o.rounds < 1 || o.fewLines < 1 || o.manyLines < o.fewLines) {
        throw std::runtime_error(
            "usage: bench_olv [--rounds N] [--walks FEW,MANY] [--only program|walks|pastes] "
            "[--keep DIR]");
    }
    return o;
}

// The stock tool printing the rows of one query into a pipe, as a fresh process.
double sqliteSeconds(const QString& file, const QString& sql) {
    // The time covers the whole life of the process, from its start to its exit, including the
    // reading of its output.
    return seconds([&] {
        QProcess tool;
        tool.start(QStringLiteral("sqlite3"), {file, sql});
        tool.waitForStarted();
        tool.closeWriteChannel();
        // Waits without a time limit and throws the output away as it arrives, so that a listing
        // of 100,000 rows does not pile up in this process. The loop ends when no more output can
        // come.
        while (tool.waitForReadyRead(-1)) {
            tool.readAllStandardOutput();
        }
        tool.waitForFinished(-1);
        if (tool.exitCode() != 0) {
            throw std::runtime_error("sqlite3 failed: " +
                                     tool.readAllStandardError().toStdString());
        }
    });
}

// The customer search in a freshly started program, its first MyLoad, and the same
// query in a fresh sqlite3, turn about, so that both meet the machine as it is.
struct Search {
    double olv = 0, tool = 0, peakMiB = 0;
};

// lastName is what the program searches for and condition is the SQL meant to select the same
// rows; the two must be kept in step or the ratio compares different work. condition goes into the
// query as it stands.
Search measureSearch(const QString& shop, const QString& lastName, const QString& condition,
                     int rounds) {
    const QString sql = QStringLiteral(
                            "SELECT customer_number, last_name, first_name, phone_number FROM "
                            "cidb WHERE %1 ORDER BY customer_number")
                            .arg(condition);
    std::vector<double> olv, tool, peak;
    for (int i = 0; i < rounds; ++i) {
        const ChildRun run = startChild({"search", shop, lastName, "1"});
        // The child's own figure is used here, not the wall time of its process, whereas the
        // figure for sqlite3 includes starting the tool.
        olv.push_back(run.reportedSeconds);
        peak.push_back(run.peakMiB);
        tool.push_back(sqliteSeconds(shop + QStringLiteral("/olv.mdb"), sql));
    }
    // Each median is taken by itself, so the three need not come from the same round; one
    // disturbed run does not move them much.
    return {median(olv), median(tool), median(peak)};
}

// Start-up to the customer form shown, and to the verdict of the file's quick check.
struct StartUps {
    // measureStartUps fills these by position. They are all doubles, so a change of order here
    // that is not made there would still compile and mix up the figures.
    double bare = 0, demo = 0, big = 0;
    double demoChecked = 0, bigChecked = 0;
    double bareMiB = 0, demoMiB = 0, bigMiB = 0;
};

StartUps measureStartUps(const QString& demo, const QString& big, int rounds) {
    std::vector<double> bare, small, large, smallChecked, largeChecked, bareMem, smallMem, largeMem;
    for (int i = 0; i < rounds; ++i) {
        // The three programs take turns within a round, so a slow spell of the machine falls on
        // all of them and not on one.
        const ChildRun b = startChild({"bare"});
        const ChildRun d = startChild({"startup", demo});
        const ChildRun l = startChild({"startup", big});
        // The bare program is timed to its "ready" line, olv to its "shown" line. For olv, "ready"
        // comes with the verdict of the quick check, so its wall time is kept as the checked
        // figure.
        bare.push_back(b.wallSeconds);
        small.push_back(d.shownSeconds);
        large.push_back(l.shownSeconds);
        smallChecked.push_back(d.wallSeconds);
        largeChecked.push_back(l.wallSeconds);
        bareMem.push_back(b.peakMiB);
        smallMem.push_back(d.peakMiB);
        largeMem.push_back(l.peakMiB);
    }
    return {median(bare),         median(small),   median(large),    median(smallChecked),
            median(largeChecked), median(bareMem), median(smallMem), median(largeMem)};
}

// The second argument of printRatio is the yardstick and the third the measured value. The demo
// file is measured against the bare program and is then itself the yardstick for the big file,
// which separates the cost of the program from that of the data.
void benchProgram(const QString& demo, const QString& shop, const QString& big, int rounds) {
    const StartUps s = measureStartUps(demo, big, rounds);
    printHeading(
        QStringLiteral("Start-up to the customer form shown (s, median of %1)").arg(rounds),
        QStringLiteral("yardstick"), QStringLiteral("measured"));
    printRatio(QStringLiteral("olv on the demo file vs the bare Qt program"), s.bare, s.demo);
    printRatio(QStringLiteral("olv, 1M customers + 1M lines vs the demo file"), s.demo, s.big);
    printRatio(QStringLiteral("the same, to the quick check's verdict"), s.demoChecked,
               s.bigChecked);
    // One run each, unlike the medians above.
    const ChildRun demoCheck = startChild({"quickcheck", demo});
    const ChildRun bigCheck = startChild({"quickcheck", big});
    std::printf("  SQLite's quick check of the file, alone: %.3f s and %.3f s\n",
                demoCheck.reportedSeconds, bigCheck.reportedSeconds);
    printHeading(QStringLiteral("Peak memory at start-up (MiB)"), QStringLiteral("bare Qt"),
                 QStringLiteral("olv"));
    printRatio(QStringLiteral("olv on the demo file"), s.bareMiB, s.demoMiB, "MiB");
    printRatio(QStringLiteral("olv, 1M customers + 1M lines"), s.bareMiB, s.bigMiB, "MiB");

    const Search smi = measureSearch(shop, "SMI", "last_name LIKE '%SMI%'", rounds);
    // An empty last name lists everyone; the LIKE '%' on the tool's side matches any customer
    // number that is not NULL.
    const Search everyone = measureSearch(shop, "", "customer_number LIKE '%'", rounds);
    printHeading(QStringLiteral("Customer search over 100k customers, MyLoad to the filled grid "
                                "(s, median of %1)")
                     .arg(rounds),
                 QStringLiteral("sqlite3"), QStringLiteral("olv"));
    printRatio(QStringLiteral("last name \"smi\""), smi.tool, smi.olv);
    printRatio(QStringLiteral("everyone"), everyone.tool, everyone.olv);
    printHeading(QStringLiteral("Peak memory after listing everyone (MiB)"),
                 QStringLiteral("bare Qt"), QStringLiteral("olv"));
    printRatio(QStringLiteral("100k customers"), s.bareMiB, everyone.peakMiB, "MiB");

    // A single run with no yardstick, so only the plain figures are printed.
    const ChildRun million = startChild({"search", big, "", "1"});
    std::printf("\nListing all 1M customers: %.2f s, peak memory %.0f MiB\n",
                million.reportedSeconds, million.peakMiB);
}

// A paste as long as a text box takes, into each filtered box and a plain one of the
// program, beside the same paste into a bare QLineEdit; each box in a fresh program.
void benchPastes(const QString& demo, int rounds) {
    // Measured once and used as the yardstick for all the boxes below. The number of rounds goes
    // to the child, and the limit is 60 seconds instead of the default 600, so a paste that hangs
    // ends the benchmark with an error sooner.
    const ChildRun bare = startChild({"paste", demo, "bare", QString::number(rounds)}, 60);
    printHeading(QStringLiteral("A paste of 32,767 characters, Ctrl+V to the box painted "
                                "(s, median of %1)")
                     .arg(rounds),
                 QStringLiteral("QLineEdit"), QStringLiteral("olv"));
    const struct {
        const char* box;
        const char* what;
    } boxes[] = {{"tf_first_name", "a plain box (first name)"},
                 {"tf_phone_number", "the phone number"},
                 {"tf_zip_code", "the zip code"},
                 {"tf_card_number", "the card number"},
                 {"tf_expiration_date", "the expiry date"},
                 {"cb_payment_type", "the payment type's combo box"}};
    for (const auto& b : boxes) {
        const ChildRun run = startChild({"paste", demo, b.box, QString::number(rounds)}, 60);
        printRatio(QLatin1String(b.what), bare.reportedSeconds, run.reportedSeconds);
    }
}

// Only the presence of olv.mdb decides, not what is in it. After a change to the code that makes
// the rows, a kept folder has to be deleted by hand, or the old rows are measured.
void build(const QString& what, const QString& folder, const std::function<void()>& make) {
    if (QFileInfo::exists(folder + QStringLiteral("/olv.mdb"))) {
        std::printf("taking %s from %s\n", what.toUtf8().constData(), folder.toUtf8().constData());
        return;
    }
    std::printf("making %s ... ", what.toUtf8().constData());
    // The line has no newline yet, so without the flush it might not show until the work is done.
    std::fflush(stdout);
    std::printf("%.1f s\n", seconds(make));
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before the QApplication and the platform setting below: a child leaves through
    // runChild with the original argc and argv, and never parses the benchmark's options.
    if (argc > 1 && QByteArray(argv[1]) == "--child") {
        QStringList args;
        // Skips the program's name and --child, so runChild sees the child's name first, as in
        // search, folder, last name, 1.
        for (int i = 2; i < argc; ++i) {
            args << QString::fromLocal8Bit(argv[i]);
        }
        return runChild(argc, argv, args);
    }
    // Has to be set before the QApplication is built, since that is when Qt picks its platform
    // plugin. No display is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        const Options options = parse(app.arguments());
        QTemporaryDir temporary(QDir::tempPath() + QStringLiteral("/olv-bench-XXXXXX"));
        // The path is made absolute so that it names the same folder whatever directory a process
        // runs in.
        const QDir dir(options.keep.isEmpty() ? temporary.path()
                                              : QDir(options.keep).absolutePath());
        const QString demo = dir.filePath("demo");
        const QString shop = dir.filePath("shop100k");
        // The name carries the two line counts, so with --keep another choice of --walks gets a
        // file of its own and does not take over one with different heavy accounts.
        const QString big = dir.filePath(
            QStringLiteral("shop1m-%1-%2").arg(options.fewLines).arg(options.manyLines));
        build("the demo folder", demo, [&] { makeSampleFolder(demo, false, true); });
        build("100k customers, 100k lines", shop, [&] {
            makeShopFolder(shop, {100'000, 100'000, {}});
        });
        build("1M customers, 1M lines", big, [&] {
            // The heavy accounts are numbered by their place in this list: account 0 has the few
            // lines, account 1 the many.
            makeShopFolder(big, {1'000'000, 1'000'000, {options.fewLines, options.manyLines}});
        });
        if (options.only.isEmpty() || options.only == QLatin1String("program")) {
            benchProgram(demo, shop, big, options.rounds);
        }
        if (options.only.isEmpty() || options.only == QLatin1String("pastes")) {
            benchPastes(demo, options.rounds);
        }
        if (options.only.isEmpty() || options.only == QLatin1String("walks")) {
            // The counts must be the ones the file was made with; both come from the same options.
            benchFindWalks(big + "/olv.mdb", options.fewLines, options.manyLines, options.rounds);
            benchAddNew(big + "/olv.mdb", demo + "/olv.mdb");
        }
        return 0;
    } catch (const std::exception& e) {
        // A failed child, a failed sqlite3 and a bad option all arrive here as exceptions and give
        // exit status 1.
        std::fprintf(stderr, "bench_olv: %s\n", e.what());
        return 1;
    }
}
