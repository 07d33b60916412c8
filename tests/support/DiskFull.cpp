/*
 * Puts a wrapper in front of SQLite's default file layer that can refuse writes on request. SQLite
 * opens files through faultOpen, which pairs each real file with the wrapper's method table; the
 * methods then forward to the real file, and faultWrite and faultShmMap first consult a shared
 * allowance. DiskFull sets that allowance and installs or removes the wrapper. The state is global
 * to the process, so one setting governs every file opened through the wrapper.
 */
#include "tests/support/DiskFull.h"

#include <atomic>
#include <stdexcept>

#include <sqlite3.h>

namespace {

constexpr int kUnlimited = -1;

// Atomic, because connections on different threads may write at once.
std::atomic<int> allowance{kUnlimited};  // writes still let through; -1 for all
std::atomic<int> refused{0};
// True while a DiskFull lives; the constructor uses it to refuse a second one.
bool active = false;

sqlite3_vfs* realVfs = nullptr;
// Static, as SQLite keeps the pointer it is given and open connections go on using it after the
// DiskFull is gone.
sqlite3_vfs wrapper{};
sqlite3_io_methods fileMethods{};

// The wrapper's file: ours first, the real layer's own file right behind it.
struct FaultFile {
    // Must stay the first member: SQLite passes a sqlite3_file pointer, which real() casts back to
    // FaultFile.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* file) {
    return reinterpret_cast<FaultFile*>(file)->real;
}

const sqlite3_io_methods& realMethods(sqlite3_file* file) {
    return *real(file)->pMethods;
}

// Takes one write from the allowance, or counts a refusal when none is left. With an allowance of
// 2, two calls return true, leaving 1 and then 0, and the third returns false. The negative
// unlimited value skips both the loop and the refusal, so it is never counted down.
bool letWriteThrough() {
    int left = allowance.load();
    // A failed exchange reloads left, so a thread that lost the race tries again with the current
    // number and no write is let through twice on the same count.
    while (left > 0 && !allowance.compare_exchange_weak(left, left - 1)) {
    }
    if (left == 0) {
        ++refused;
        return false;
    }
    return true;
}

int faultClose(sqlite3_file* f) {
    return realMethods(f).xClose(real(f));
}
int faultRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return realMethods(f).xRead(real(f), buffer, amount, offset);
}
// Refuses before the real layer is touched, so a refused write leaves no partial bytes in the
// file.
int faultWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    if (!letWriteThrough()) {
        return SQLITE_FULL;
    }
    return realMethods(f).xWrite(real(f), buffer, amount, offset);
}
int faultTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return realMethods(f).xTruncate(real(f), size);
}
int faultSync(sqlite3_file* f, int flags) {
    return realMethods(f).xSync(real(f), flags);
}
int faultFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return realMethods(f).xFileSize(real(f), size);
}
int faultLock(sqlite3_file* f, int level) {
    return realMethods(f).xLock(real(f), level);
}
int faultUnlock(sqlite3_file* f, int level) {
    return realMethods(f).xUnlock(real(f), level);
}
int faultCheckReservedLock(sqlite3_file* f, int* out) {
    return realMethods(f).xCheckReservedLock(real(f), out);
}
int faultFileControl(sqlite3_file* f, int op, void* arg) {
    return realMethods(f).xFileControl(real(f), op, arg);
}
int faultSectorSize(sqlite3_file* f) {
    return realMethods(f).xSectorSize(real(f));
}
int faultDeviceCharacteristics(sqlite3_file* f) {
    return realMethods(f).xDeviceCharacteristics(real(f));
}
// The real file may speak an older version of the methods than the wrapper does.
bool hasShm(sqlite3_file* f) {
    // Shared memory methods exist from version 2 of the method table, and even then the pointer
    // may be null; the version is tested first because an older table has no such field to read.
    return realMethods(f).iVersion >= 2 && realMethods(f).xShmMap;
}
bool hasFetch(sqlite3_file* f) {
    // The same test for memory-mapped reads, which came with version 3.
    return realMethods(f).iVersion >= 3 && realMethods(f).xFetch;
}
// A full disk has no room to make the log's index (-shm) larger either; a region the index
// already has is mapped as before.
int faultShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    if (!hasShm(f)) {
        return SQLITE_IOERR;
    }
    if (extend && allowance.load() == 0) {
        // Asks with extend set to 0, so the real layer maps a region that exists but does not
        // create one. Success with a null *out means the region is not there yet, and only that
        // case is refused and counted.
        const int rc = realMethods(f).xShmMap(real(f), region, size, 0, out);
        if (rc != SQLITE_OK || *out) {
            return rc;
        }
        ++refused;
        return SQLITE_IOERR_SHMSIZE;
    }
    return realMethods(f).xShmMap(real(f), region, size, extend, out);
}
int faultShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return hasShm(f) ? realMethods(f).xShmLock(real(f), offset, n, flags) : SQLITE_IOERR;
}
void faultShmBarrier(sqlite3_file* f) {
    if (hasShm(f)) {
        realMethods(f).xShmBarrier(real(f));
    }
}
int faultShmUnmap(sqlite3_file* f, int deleteFlag) {
    return hasShm(f) ? realMethods(f).xShmUnmap(real(f), deleteFlag) : SQLITE_OK;
}
int faultFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    if (!hasFetch(f)) {
        *out = nullptr;  // no mapping: SQLite reads instead
        return SQLITE_OK;
    }
    return realMethods(f).xFetch(real(f), offset, amount, out);
}
int faultUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return hasFetch(f) ? realMethods(f).xUnfetch(real(f), offset, page) : SQLITE_OK;
}

int faultOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* ours = reinterpret_cast<FaultFile*>(file);
    // The real file's memory begins directly after ours, in the space makeWrapper reserves through
    // szOsFile.
    ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
    // The real layer gets its own realVfs, not the wrapper, since it may read its private data
    // from that pointer.
    const int rc = realVfs->xOpen(realVfs, name, ours->real, flags, outFlags);
    // SQLite closes a file whose methods are set, also after a failed open.
    ours->base.pMethods = ours->real->pMethods ? &fileMethods : nullptr;
    return rc;
}

sqlite3_io_methods makeFileMethods() {
    sqlite3_io_methods methods{};
    // Version 3 announces the shared memory and fetch methods for every file; the hasShm and
    // hasFetch checks cover real files that lack them.
    methods.iVersion = 3;
    methods.xClose = faultClose;
    methods.xRead = faultRead;
    methods.xWrite = faultWrite;
    methods.xTruncate = faultTruncate;
    methods.xSync = faultSync;
    methods.xFileSize = faultFileSize;
    methods.xLock = faultLock;
    methods.xUnlock = faultUnlock;
    methods.xCheckReservedLock = faultCheckReservedLock;
    methods.xFileControl = faultFileControl;
    methods.xSectorSize = faultSectorSize;
    methods.xDeviceCharacteristics = faultDeviceCharacteristics;
    methods.xShmMap = faultShmMap;
    methods.xShmLock = faultShmLock;
    methods.xShmBarrier = faultShmBarrier;
    methods.xShmUnmap = faultShmUnmap;
    methods.xFetch = faultFetch;
    methods.xUnfetch = faultUnfetch;
    return methods;
}

// Everything but opening files is the real layer's own work.
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return realVfs->xDelete(realVfs, name, syncDir);
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return realVfs->xAccess(realVfs, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return realVfs->xFullPathname(realVfs, name, size, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) {
    return realVfs->xDlOpen(realVfs, name);
}
void vfsDlError(sqlite3_vfs*, int size, char* out) {
    realVfs->xDlError(realVfs, size, out);
}
void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return realVfs->xDlSym(realVfs, handle, symbol);
}
void vfsDlClose(sqlite3_vfs*, void* handle) {
    realVfs->xDlClose(realVfs, handle);
}
int vfsRandomness(sqlite3_vfs*, int size, char* out) {
    return realVfs->xRandomness(realVfs, size, out);
}
int vfsSleep(sqlite3_vfs*, int microseconds) {
    return realVfs->xSleep(realVfs, microseconds);
}
int vfsCurrentTime(sqlite3_vfs*, double* out) {
    return realVfs->xCurrentTime(realVfs, out);
}
int vfsGetLastError(sqlite3_vfs*, int size, char* out) {
    return realVfs->xGetLastError(realVfs, size, out);
}
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return realVfs->xCurrentTimeInt64(realVfs, out);
}

void makeWrapper() {
    wrapper = {};
    // Stops at version 2 because version 3 adds system call overrides, which are not forwarded
    // here.
    wrapper.iVersion = realVfs->iVersion >= 2 ? 2 : 1;
    // SQLite allocates this many bytes per file, so it must hold both parts: with a FaultFile of
    // 16 bytes and a real file of 120, it is 136.
    wrapper.szOsFile = int(sizeof(FaultFile)) + realVfs->szOsFile;
    wrapper.mxPathname = realVfs->mxPathname;
    wrapper.zName = "thornvale-diskfull";
    wrapper.xOpen = faultOpen;
    wrapper.xDelete = vfsDelete;
    wrapper.xAccess = vfsAccess;
    wrapper.xFullPathname = vfsFullPathname;
    wrapper.xDlOpen = vfsDlOpen;
    wrapper.xDlError = vfsDlError;
    wrapper.xDlSym = vfsDlSym;
    wrapper.xDlClose = vfsDlClose;
    wrapper.xRandomness = vfsRandomness;
    wrapper.xSleep = vfsSleep;
    wrapper.xCurrentTime = vfsCurrentTime;
    wrapper.xGetLastError = vfsGetLastError;
    if (wrapper.iVersion >= 2) {
        wrapper.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    }
}

}  // namespace

DiskFull::DiskFull() {
    if (active) {
        throw std::logic_error("only one DiskFull at a time");
    }
    // Initialising registers the built-in file layers, so there is a default to find below.
    if (sqlite3_initialize() != SQLITE_OK) {
        throw std::runtime_error("SQLite cannot be initialised");
    }
    // Made once: connections opened through it may outlive this object.
    if (!realVfs) {
        // Looked up only the first time, before the wrapper is registered; otherwise the wrapper
        // could be found as the default and forward to itself.
        realVfs = sqlite3_vfs_find(nullptr);
        if (!realVfs) {
            throw std::runtime_error("SQLite has no default file layer");
        }
        fileMethods = makeFileMethods();
        makeWrapper();
    }
    allowance = kUnlimited;
    refused = 0;
    // The 1 makes the wrapper the default, so connections that name no file layer use it.
    if (sqlite3_vfs_register(&wrapper, 1) != SQLITE_OK) {
        throw std::runtime_error("cannot install the full-disk file layer");
    }
    // Set last, so a constructor that throws does not block the next attempt.
    active = true;
}

DiskFull::~DiskFull() {
    // Lifted first, because connections still open keep writing through the wrapper.
    allowance = kUnlimited;
    sqlite3_vfs_unregister(&wrapper);
    // Registering a layer again with 1 only makes it the default once more.
    sqlite3_vfs_register(realVfs, 1);
    active = false;
}

void DiskFull::fill() {
    allowance = 0;
}

void DiskFull::fillAfter(int writes) {
    // A negative number is taken as 0, since -1 in the allowance would mean unlimited. After
    // fillAfter(2) the third write is the first to fail.
    allowance = writes < 0 ? 0 : writes;
}

void DiskFull::free() {
    // The count of refusals is kept, so it can still be checked after the disk is freed.
    allowance = kUnlimited;
}

bool DiskFull::isFull() const {
    // After fillAfter, this turns true once the last allowed write has passed, before any write
    // has been refused.
    return allowance.load() == 0;
}

int DiskFull::refusedWrites() const {
    // Includes refused attempts to enlarge the -shm index, not only refused writes.
    return refused.load();
}
