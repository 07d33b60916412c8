#pragma once

#include <QString>
#include <QStringList>

// The program measured from outside: each run is a child process of the benchmark
// (this same executable, started with --child), so that start-up and peak memory
// are those of a fresh program.

// Runs the child named by args (after --child) in this process; its exit status.
int runChild(int argc, char** argv, const QStringList& args);

// What one child run reported.
struct ChildRun {
    double wallSeconds = 0;   // from starting the process to its "ready" line
    double shownSeconds = 0;  // to its "shown" line, for a child that says it
    double reportedSeconds = 0;
    double peakMiB = 0;
};

// Starts this executable as a child with args; throws std::runtime_error when it
// fails or says nothing within timeoutSeconds.
ChildRun startChild(const QStringList& args, int timeoutSeconds = 600);
