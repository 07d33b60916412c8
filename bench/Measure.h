#pragma once

#include <functional>
#include <vector>

#include <QString>

// Small tools of the benchmarks: wall-clock seconds, medians, the process's peak
// memory, and the rows of the tables they print.

double seconds(const std::function<void()>& work);
double median(std::vector<double> values);
// The peak resident memory of this process so far (VmHWM), in MiB.
double peakMemoryMiB();

// One row: what was measured, the two figures side by side and their ratio b / a.
void printRatio(const QString& what, double a, double b, const char* unit = "s");
void printHeading(const QString& title, const QString& a, const QString& b);
