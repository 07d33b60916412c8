/*
 * Times work, condenses repeated timings into a median, reads peak memory from Linux's /proc and
 * prints table rows.
 */
#include "bench/Measure.h"

#include <algorithm>
#include <cstdio>

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

double seconds(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return double(clock.nsecsElapsed()) / 1e9;
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    // An even count averages the two middle values: 1, 2, 4, 10 gives (2 + 4) / 2 = 3.
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double peakMemoryMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    static const QRegularExpression hwm(QStringLiteral(R"(VmHWM:\s+(\d+)\s+kB)"));
    const QRegularExpressionMatch m = hwm.match(QString::fromLatin1(status.readAll()));
    // The kernel reports kB, so 2048 becomes 2 MiB; without a match the result is 0.
    return m.hasMatch() ? m.captured(1).toDouble() / 1024.0 : 0;
}

void printHeading(const QString& title, const QString& a, const QString& b) {
    std::printf("\n%-62s %12s %12s %8s\n", title.toUtf8().constData(), a.toUtf8().constData(),
                b.toUtf8().constData(), "ratio");
}

void printRatio(const QString& what, double a, double b, const char* unit) {
    // The 10-character number, a space and a one-letter unit fill the heading's 12 columns; "ms"
    // pushes later columns right.
    std::printf("%-62s %10.3f %s %10.3f %s %7.2fx\n", what.toUtf8().constData(), a, unit, b, unit,
                a > 0 ? b / a : 0.0);
    std::fflush(stdout);
}
