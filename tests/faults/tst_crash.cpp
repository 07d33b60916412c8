#include <iostream>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTest>

#include "data/Database.h"
#include "tests/faults/StoredOrders.h"
#include "tests/support/Printing.h"
#include "tests/support/WorkFolder.h"

namespace {

constexpr int kKills = 100;
// Two or three rounds of the loop: the kill finds it anywhere in one.
constexpr int kLongestRunMs = 300;
constexpr int kStartTimeoutMs = 30000;
// The first bytes of a rollback journal that still has to be played back.
const QByteArray kHotJournal = QByteArray::fromHex("d9d505f920a163d7");
// A write-ahead log: its header, then a frame for each page written.
const QByteArray kLogMagic = QByteArray::fromHex("377f0682");
const QByteArray kLogMagicSwapped = QByteArray::fromHex("377f0683");
constexpr qint64 kLogHeaderSize = 32;

// The clerk's loop in a child process (order_loop): it says what it is doing, one word
// a line, until it is killed.
class ClerkInALoop {
public:
    ClerkInALoop(const QString& folder, const QString& customer) {
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start(QStringLiteral(ORDER_LOOP), {folder, customer});
    }
    ~ClerkInALoop() {
        process_.kill();
        process_.waitForFinished();
    }

    // True once the program has started in the child; false when it stopped first.
    bool waitUntilReady() {
        while (process_.waitForReadyRead(kStartTimeoutMs) || process_.canReadLine()) {
            while (process_.canReadLine()) {
                const QString word = QString::fromUtf8(process_.readLine()).trimmed();
                words_ << word;
                if (word == QLatin1String("ready")) {
                    return true;
                }
            }
        }
        return false;
    }

    // Kills the child; false when it had already stopped by itself.
    bool kill() {
        const bool running = process_.state() == QProcess::Running;
        process_.kill();
        process_.waitForFinished();
        const QString rest = QString::fromUtf8(process_.readAllStandardOutput());
        words_ << rest.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return running;
    }

    const QStringList& words() const { return words_; }

    // The handler that writes which the kill came in; empty when it came between them.
    QString interruptedStep() const {
        for (auto word = words_.crbegin(); word != words_.crend(); ++word) {
            if (*word == QLatin1String("ok")) {
                return {};
            }
            if (kSteps.contains(*word)) {
                return *word;
            }
        }
        return {};
    }
    // The orders the forms said were confirmed and shipped.
    QStringList ordersDone() const {
        QStringList orders;
        for (const QString& word : words_) {
            if (word.startsWith(QLatin1String("done "))) {
                orders << word.mid(5);
            }
        }
        return orders;
    }

private:
    inline static const QStringList kSteps = {QStringLiteral("customer"), QStringLiteral("add"),
                                              QStringLiteral("totals"), QStringLiteral("pay"),
                                              QStringLiteral("ship")};
    QProcess process_;
    QStringList words_;
};

// A rollback journal that the next opening plays back, or a write-ahead log holding
// transactions not yet folded into olv.mdb.
bool leftToPlayBack(const WorkFolder& folder) {
    QFile journal(folder.filePath(QStringLiteral("olv.mdb-journal")));
    if (journal.open(QIODevice::ReadOnly) && journal.read(kHotJournal.size()) == kHotJournal) {
        return true;
    }
    QFile log(folder.filePath(QStringLiteral("olv.mdb-wal")));
    const QByteArray header =
        log.open(QIODevice::ReadOnly) ? log.read(kLogHeaderSize) : QByteArray();
    return header.size() == kLogHeaderSize && log.size() > kLogHeaderSize &&
           (header.startsWith(kLogMagic) || header.startsWith(kLogMagicSwapped));
}

QString lastWords(const ClerkInALoop& clerk) {
    const QStringList& words = clerk.words();
    return words.mid(std::max<qsizetype>(0, words.size() - 12)).join(QLatin1Char(' '));
}

// The program is killed a hundred times at random moments while it confirms and ships
// orders. Each time the next opening of the file must find it sound and every order
// whole: a three-line order with one line shipped, or paid, or carrying other totals
// than its other lines, would be an order the shop cannot trust.
TEST(KilledWhileWriting, EveryOrderIsWholeAfterEachKill) {
    WorkFolder folder(WorkFolder::Demo);
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, kLongestRunMs);
    std::map<QString, int> killsByStep;  // kills inside a handler that writes
    int journals = 0;
    QStringList ordersDone;
    int ordersChecked = 0;
    OrderCheck last;
    for (int kill = 1; kill <= kKills; ++kill) {
        const QString context = QStringLiteral("kill %1 (seed %2)").arg(kill).arg(seed);
        {
            ClerkInALoop clerk(folder.path(), QStringLiteral("LIXA01"));
            ASSERT_TRUE(clerk.waitUntilReady())
                << qUtf8Printable(context) << ": " << qUtf8Printable(lastWords(clerk));
            QTest::qSleep(delay(random));
            ASSERT_TRUE(clerk.kill())
                << qUtf8Printable(context)
                << ": the loop stopped by itself: " << qUtf8Printable(lastWords(clerk));
            if (const QString step = clerk.interruptedStep(); !step.isEmpty()) {
                ++killsByStep[step];
            }
            journals += leftToPlayBack(folder);
            ordersDone << clerk.ordersDone();
        }
        // Opening the file as the program does plays back what the kill left.
        const std::shared_ptr<Database> db =
            Database::open(folder.filePath(QStringLiteral("olv.mdb")));
        ASSERT_EQ(integrityCheck(*db), "ok") << qUtf8Printable(context);
        last = checkOrders(*db);
        ASSERT_TRUE(last.faults.isEmpty()) << qUtf8Printable(context) << ":\n"
                                           << qUtf8Printable(last.faults.join(QLatin1Char('\n')));
        ordersChecked += last.orders;
        // What the program said was stored must have outlived the kill.
        for (const QString& order : ordersDone) {
            ASSERT_TRUE(last.shippedOrders.contains(order))
                << qUtf8Printable(context) << ": " << qUtf8Printable(order) << " is not shipped";
        }
    }

    int inside = 0;
    QStringList byStep;
    for (const auto& [step, count] : killsByStep) {
        inside += count;
        byStep << QStringLiteral("%1 %2").arg(step).arg(count);
    }
    std::cout << kKills << " kills (seed " << seed << "): " << inside
              << " inside a handler that writes (" << byStep.join(", ").toStdString() << "), "
              << journals << " left a journal or log to play back; " << ordersDone.size()
              << " orders confirmed and shipped; " << ordersChecked << " order checks, "
              << last.orders << " orders in the file at the end (" << last.confirmed
              << " confirmed, " << last.shipped << " shipped)\n";
    // The kills must have found the loop writing, or this test proved nothing.
    EXPECT_GT(inside, 0);
    EXPECT_GT(last.shipped, 0);
}

}  // namespace
