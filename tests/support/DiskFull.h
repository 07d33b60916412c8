#pragma once

// A disk that fills up on request, for tests of what a failed store leaves behind.
//
// While a DiskFull lives, SQLite's default file layer is a thin wrapper round the
// real one that can refuse writes with SQLITE_FULL, as a full disk or a file-size
// limit does. Every connection opened after it was made goes through the wrapper, so
// make it before the program opens olv.mdb (before StartedProgram or Database::open):
//
//     DiskFull disk;                    // writes succeed
//     StartedProgram program;           // opens olv.mdb through the wrapper
//     disk.fill();                      // from now on every write fails
//     ... click Add, expect "Update Failure" ...
//     EXPECT_GT(disk.refusedWrites(), 0);
//     disk.free();                      // writes succeed again
//     ... click Add again, expect the customer stored ...
//
// fillAfter(n) lets n more writes through first, so a store of several statements
// can be made to fail part way. refusedWrites() counts the writes refused since the
// object was made, so a test can tell that the fault really happened.
//
// While full, the index of a write-ahead log (-shm) cannot grow either, as on a real
// full disk; reads, syncs, truncations and locks always pass through. One DiskFull at a time;
// on destruction the previous default file layer is restored, and connections still
// open keep working, with every write let through.
class DiskFull {
public:
    DiskFull();
    ~DiskFull();
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

    // Every write from now on fails with SQLITE_FULL.
    void fill();
    // The next writes more writes succeed, every one after them fails.
    void fillAfter(int writes);
    // Every write succeeds again.
    void free();

    bool isFull() const;
    int refusedWrites() const;
};
