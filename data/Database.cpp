#include "data/Database.h"

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include "data/CheckFindings.h"
#include "data/Companions.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/FileAccess.h"
#include "data/FileHold.h"
#include "data/Jet.h"
#include "data/LogPlayback.h"
#include "data/Statement.h"

namespace {

// code: the result code SQLite gives for the same fault, so that the reason can be
// told in the clerk's words.
DbError openFailure(const QString& path, const QString& reason, int code = SQLITE_CANTOPEN) {
    return DbError(QStringLiteral("Cannot open the database \"%1\": %2").arg(path, reason), code);
}

[[noreturn]] void cannotOpen(const QString& path, const QString& reason,
                             int code = SQLITE_CANTOPEN) {
    throw openFailure(path, reason, code);
}

// Runs a check of the file at path; a refusal that does not begin with the file's name is
// told as the file's.
void refuseWith(const QString& path, const std::function<void()>& check) {
    try {
        check();
    } catch (const DbError& e) {
        if (e.message().startsWith(path + QLatin1Char(' '))) {
            throw;
        }
        cannotOpen(path, e.message(), e.code());
    }
}

QString inUse() {
    return QStringLiteral("the file is in use by another program");
}

// Everything that can be told from the file system, before SQLite touches the file.
void checkFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        cannotOpen(path, QStringLiteral("the file does not exist"));
    }
    if (!info.isFile()) {
        cannotOpen(path, QStringLiteral("it is not a file"));
    }
    if (info.size() == 0) {
        cannotOpen(path, QStringLiteral("the file is empty, not a database"), SQLITE_NOTADB);
    }
    if (!isWritable(info)) {
        cannotOpen(path, QStringLiteral("the file is read-only"), SQLITE_READONLY);
    }
    if (!isWritable(QFileInfo(info.absolutePath()))) {
        cannotOpen(path, QStringLiteral("its folder is read-only"), SQLITE_READONLY);
    }
    refuseWith(path, [&] { requireWritableCompanions(path); });
}

// 32 MiB: all of a shop's file, so that each page comes from the disk once.
const QString kCacheSize = QStringLiteral("PRAGMA cache_size = -32768");

QString damaged(const QString& finding) {
    return QStringLiteral("the file is damaged and was left as it is (SQLite: %1)").arg(finding);
}

// What SQLite's quick check finds on a connection: "ok" alone for a whole file. Its first
// finding is enough to name the fault; the check stops there.
QStringList quickCheckFindings(sqlite3* db) {
    return checkFindings(db, QStringLiteral("PRAGMA quick_check(1)"));
}

// The refusal of a file whose check found something, or nothing for a whole one.
std::optional<DbError> damageFound(const QString& path, const QStringList& findings) {
    if (findings == QStringList{QStringLiteral("ok")}) {
        return std::nullopt;
    }
    return openFailure(path, damaged(findings.join(QLatin1String("; "))), SQLITE_CORRUPT);
}

// A first read tells a database from any other file and finds a lock held elsewhere.
void probe(sqlite3* db, const QString& path) {
    int rc = SQLITE_OK;
    try {
        // Preparing reads the schema, so it fails already on a locked or foreign file.
        Statement first(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        rc = first.tryStep() & 0xff;
    } catch (const DbError&) {
        rc = sqlite3_errcode(db) & 0xff;
    }
    if (rc == SQLITE_NOTADB) {
        cannotOpen(path, QStringLiteral("the file is not a database"), SQLITE_NOTADB);
    }
    if (rc == SQLITE_CORRUPT) {
        cannotOpen(path, damaged(QString::fromUtf8(sqlite3_errmsg(db))), SQLITE_CORRUPT);
    }
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        cannotOpen(path, inUse(), SQLITE_BUSY);
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        const QString index =
            logIndexFailure(path, sqlite3_extended_errcode(db), sqlite3_system_errno(db));
        cannotOpen(path, index.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(db)) : index,
                   sqlite3_extended_errcode(db));
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        cannotOpen(path, QStringLiteral("the file is read-only"), SQLITE_READONLY);
    }
}

// On a network file system no copy of the program lets anyone else in: the write lock is
// taken now and kept until the connection closes, and the journal is the rollback journal,
// since SQLite's write-ahead log cannot share its index between computers.
void lockOutEveryone(sqlite3* db, const QString& path) {
    int rc = SQLITE_OK;
    try {
        executeSql(db, QStringLiteral("PRAGMA journal_mode = DELETE"));
        executeSql(db, QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        Statement begin(db, QStringLiteral("BEGIN EXCLUSIVE"));
        rc = begin.tryStep();
    } catch (const DbError& e) {
        rc = e.code();
    }
    if (rc != SQLITE_DONE) {
        const bool busy = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
        const QString reason = busy ? inUse() : QString::fromUtf8(sqlite3_errmsg(db));
        executeSql(db, QStringLiteral("PRAGMA locking_mode = NORMAL"));
        cannotOpen(path, reason, rc);
    }
    executeSql(db, QStringLiteral("COMMIT"));
}

bool inWriteAheadLog(sqlite3* db) {
    Statement mode(db, QStringLiteral("PRAGMA journal_mode"));
    const bool wal = mode.step() &&
                     mode.column(0).text().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    mode.restart();
    return wal;
}

// The write-ahead log lets other programs read the file while this one writes, and no
// reader ever makes a store of the clerk's wait or fail. With synchronous FULL every
// commit is on the disk in the log before it returns; the last connection to close folds
// the log back into olv.mdb and removes it. The mode stays with the file: a file turned to
// it is first shown to have room for the log's index, without which it could not be read
// in that mode.
void useWriteAheadLog(sqlite3* db, const QString& path) {
    if (!inWriteAheadLog(db)) {
        refuseWith(path, [&] { requireRoomForLogIndex(path); });
    }
    QString mode;
    int rc = SQLITE_OK;
    try {
        Statement pragma(db, QStringLiteral("PRAGMA journal_mode = WAL"));
        if (pragma.step()) {
            mode = pragma.column(0).text();
        }
    } catch (const DbError& e) {
        rc = e.code();
    }
    if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
        // Another program in the middle of reading the file in its old journal mode.
        const bool busy =
            rc == SQLITE_OK || (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
        cannotOpen(path, busy ? inUse() : QString::fromUtf8(sqlite3_errmsg(db)),
                   busy ? SQLITE_BUSY : rc);
    }
}

// Whether holding the file would set its journal, which writes the file: on a network file
// system, and for a file not yet in write-ahead-log mode.
bool holdSetsJournal(sqlite3* db, const QString& path) {
    return onNetworkFileSystem(path) || !inWriteAheadLog(db);
}

// The hold of this copy of the program: a second copy is refused at once, before its
// first write, while other programs may read.
void holdExclusively(sqlite3* db, FileHold& hold, const QString& path) {
    if (!hold.take()) {
        cannotOpen(path, inUse(), SQLITE_BUSY);
    }
    if (onNetworkFileSystem(path)) {
        lockOutEveryone(db, path);
    } else {
        useWriteAheadLog(db, path);
    }
}

Connection connect(const QString& path) {
    Connection db;
    try {
        db = openConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    } catch (const DbError& e) {
        cannotOpen(path, e.message());
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), 0);
    registerJetFunctions(db.get());
    return db;
}

// Set here, not left to how SQLite was built:
// - synchronous FULL: a record is on the disk before Update returns, so a power
//   cut loses nothing the clerk saw stored;
// - a page cache that holds a shop's whole file (tens of MiB); pages are only
//   taken as they are read, and the operating system's cache serves a larger file;
// - no memory map: reads go through the cache, so a failing disk or a file cut
//   short gives an error instead of a signal that ends the program, and the file's
//   pages do not count as the program's memory.
void configure(sqlite3* db, const QString& path) {
    try {
        executeSql(db, QStringLiteral("PRAGMA synchronous = FULL; PRAGMA mmap_size = 0"));
        executeSql(db, kCacheSize);
    } catch (const DbError& e) {
        cannotOpen(path, e.message(), e.code());
    }
}

QString absolutePath(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();  // empty when missing
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

std::recursive_mutex openMutex;
std::map<QString, std::weak_ptr<Database>> openDatabases;

// A quick check on a thread of its own, through a connection of its own.
struct BackgroundCheck {
    std::thread worker;
    std::atomic<bool> done{true};
    bool joined = true;
    QStringList findings;  // the worker's, read once it is joined
    std::optional<DbError> damage;
    // The worker's connection while it checks, so that closing the program may stop it.
    std::mutex connectionMutex;
    sqlite3* connection = nullptr;

    void run(const QString& path, const std::function<void()>& whenDone);
    void join(const QString& path);
    void stop();
};

void BackgroundCheck::run(const QString& path, const std::function<void()>& whenDone) {
    done = false;
    joined = false;
    worker = std::thread([this, path, whenDone] {
        Connection db;
        QStringList found;
        try {
            db = openConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
        } catch (const DbError& e) {
            found << e.message();
        }
        if (db) {
            {
                const std::lock_guard lock(connectionMutex);
                connection = db.get();
            }
            try {
                // It only reads, each page once.
                executeSql(db.get(), QStringLiteral("PRAGMA query_only = 1; "
                                                    "PRAGMA cache_size = -1024"));
                found = quickCheckFindings(db.get());
            } catch (const DbError& e) {
                found = QStringList{e.message()};
            }
            const std::lock_guard lock(connectionMutex);
            connection = nullptr;
        }
        // Closed before the verdict: nothing of the check holds the file after it.
        db.reset();
        findings = found;
        done.store(true, std::memory_order_release);
        if (whenDone) {
            whenDone();
        }
    });
}

void BackgroundCheck::join(const QString& path) {
    if (!joined) {
        worker.join();
        joined = true;
        damage = damageFound(path, findings);
    }
}

void BackgroundCheck::stop() {
    if (!joined) {
        {
            const std::lock_guard lock(connectionMutex);
            if (connection) {
                sqlite3_interrupt(connection);
            }
        }
        worker.join();
        joined = true;
    }
}

}  // namespace

struct Database::Impl {
    QString path;
    // Before the connection, so that it closes after it.
    std::unique_ptr<FileHold> hold;
    Connection db;
    bool exclusive = false;
    int depth = 0;      // open transactions, the outer one included
    bool lost = false;  // SQLite rolled the open transaction back by itself
    std::int64_t rollbacks = 0;
    WriteLog writes;
    BackgroundCheck check;

    // The verdict of a check still running is awaited; a damaged file refuses.
    void awaitCheck() {
        check.join(path);
        if (check.damage) {
            throw *check.damage;
        }
    }

    void run(const QString& sql) {
        try {
            executeSql(db.get(), sql);
        } catch (const DbError& e) {
            throw DbError(QStringLiteral("%1: %2").arg(path, e.message()), e.code());
        }
    }
    bool sqliteInTransaction() const { return sqlite3_get_autocommit(db.get()) == 0; }
    // An inner transaction is a savepoint named after its level (2 and up).
    static QString savepoint(int level) { return QStringLiteral("olv_%1").arg(level); }
};

std::shared_ptr<Database> Database::open(const QString& path, Access access,
                                         const ContentCheck& check) {
    if (path.isEmpty()) {
        throw DbError(QStringLiteral("Cannot open a database: no file name given"));
    }
    const QString file = absolutePath(path);
    const std::lock_guard lock(openMutex);
    if (auto held = openDatabases[file].lock()) {
        if (access == Access::Exclusive && !held->impl_->exclusive) {
            holdExclusively(held->handle(), *held->impl_->hold, file);
            held->impl_->exclusive = true;
        }
        return held;
    }
    checkFile(file);
    auto impl = std::make_unique<Impl>();
    impl->path = file;
    impl->hold = std::make_unique<FileHold>(file);
    // A running copy's log is its own; the copy is told at once, before any check.
    if (impl->hold->heldElsewhere()) {
        cannotOpen(file, inUse(), SQLITE_BUSY);
    }
    refuseWith(file, [&] { checkLogPlayback(file, check); });
    impl->db = connect(file);
    probe(impl->db.get(), file);
    configure(impl->db.get(), file);
    if (check) {
        refuseWith(file, [&] { check(impl->db.get(), file); });
    }
    if (access == Access::Exclusive) {
        holdExclusively(impl->db.get(), *impl->hold, file);
        impl->exclusive = true;
    }
    std::shared_ptr<Database> opened(new Database(std::move(impl)));
    openDatabases[file] = opened;
    return opened;
}

void Database::createFile(const QString& path, const QString& schemaSql) {
    if (QFileInfo::exists(path)) {
        throw DbError(QStringLiteral("%1 already exists").arg(path));
    }
    Connection db;
    try {
        db = openConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        executeSql(db.get(), schemaSql);
    } catch (const DbError& e) {
        db.reset();
        QFile::remove(path);
        throw DbError(QStringLiteral("%1: %2").arg(path, e.message()), e.code());
    }
}

Database::Database(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Database::~Database() {
    impl_->check.stop();
    const std::lock_guard lock(openMutex);
    const auto it = openDatabases.find(impl_->path);
    if (it != openDatabases.end() && it->second.expired()) {
        openDatabases.erase(it);
    }
}

const QString& Database::path() const {
    return impl_->path;
}

sqlite3* Database::handle() const {
    return impl_->db.get();
}

void Database::execute(const QString& sql) {
    impl_->awaitCheck();  // it may write
    try {
        executeSql(handle(), sql);
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("%1: %2").arg(impl_->path, e.message()), e.code());
    }
}

std::shared_ptr<Recordset> Database::OpenRecordset(const QString& source,
                                                   Recordset::Access access) {
    return std::make_shared<Recordset>(shared_from_this(), source, access);
}

void Database::BeginTrans() {
    Impl& d = *impl_;
    if (d.depth == 0) {
        d.awaitCheck();
        d.run(QStringLiteral("BEGIN IMMEDIATE"));
        d.lost = false;
    } else {
        requireWritable();
        d.run(QStringLiteral("SAVEPOINT ") + Impl::savepoint(d.depth + 1));
    }
    ++d.depth;
}

void Database::CommitTrans() {
    Impl& d = *impl_;
    if (d.depth == 0) {
        throw DbError(QStringLiteral("%1: CommitTrans without BeginTrans").arg(d.path));
    }
    requireWritable();
    try {
        d.run(d.depth == 1 ? QStringLiteral("COMMIT")
                           : QStringLiteral("RELEASE ") + Impl::savepoint(d.depth));
    } catch (const DbError&) {
        noteWriteFailure();
        throw;
    }
    --d.depth;
}

void Database::Rollback() {
    Impl& d = *impl_;
    if (d.depth == 0) {
        throw DbError(QStringLiteral("%1: Rollback without BeginTrans").arg(d.path));
    }
    // Whatever happens below, the caches must not trust what they read inside.
    ++d.rollbacks;
    const int depth = d.depth--;
    if (d.lost) {
        d.lost = d.depth > 0;  // the outer transactions are gone with it
        return;
    }
    if (depth == 1) {
        if (d.sqliteInTransaction()) {
            d.run(QStringLiteral("ROLLBACK"));
        }
    } else {
        const QString name = Impl::savepoint(depth);
        d.run(QStringLiteral("ROLLBACK TO ") + name);
        d.run(QStringLiteral("RELEASE ") + name);
    }
}

bool Database::inTransaction() const {
    return impl_->depth > 0;
}

std::int64_t Database::rollbacks() const {
    return impl_->rollbacks;
}

void Database::noteWriteFailure() {
    Impl& d = *impl_;
    if (d.depth > 0 && !d.lost && !d.sqliteInTransaction()) {
        d.lost = true;
        ++d.rollbacks;
    }
}

void Database::requireWritable() const {
    impl_->awaitCheck();
    if (impl_->lost) {
        throw DbError(QStringLiteral("%1: the transaction was rolled back after a failed write; "
                                     "nothing of it was stored")
                          .arg(impl_->path),
                      SQLITE_ABORT_ROLLBACK);
    }
}

void Database::throughSmallCache(const std::function<void()>& work) {
    Impl& d = *impl_;
    d.run(QStringLiteral("PRAGMA cache_size = -1024"));
    try {
        work();
    } catch (...) {
        d.run(kCacheSize);
        throw;
    }
    d.run(kCacheSize);
}

void Database::quickCheck() {
    QStringList findings;
    try {
        // The check reads every page once.
        throughSmallCache([&] { findings = quickCheckFindings(handle()); });
    } catch (const DbError& e) {
        findings = QStringList{e.message()};
    }
    if (const std::optional<DbError> damage = damageFound(impl_->path, findings)) {
        throw *damage;
    }
}

void Database::startQuickCheck(const std::function<void()>& whenDone) {
    Impl& d = *impl_;
    d.check.stop();
    if (sqlite3_threadsafe() == 0 || holdSetsJournal(handle(), d.path)) {
        quickCheck();
        return;
    }
    d.check.run(d.path, whenDone);
}

bool Database::quickCheckDone() const {
    return impl_->check.done.load(std::memory_order_acquire);
}

void Database::awaitQuickCheck() {
    impl_->awaitCheck();
}

WriteLog& Database::writes() {
    return impl_->writes;
}

std::int64_t Database::changes() const {
    return sqlite3_total_changes64(impl_->db.get());
}
