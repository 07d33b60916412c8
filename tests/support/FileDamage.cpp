/*
 * Makes an SQLite database fail in chosen ways. Two functions overwrite pages directly in the
 * file, behind SQLite's back; the other two add and drop a trigger that rejects chosen writes
 * while the data stays intact.
 */
#include "tests/support/FileDamage.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include <QFile>

#include "data/Database.h"
#include "data/Jet.h"
#include "data/Statement.h"

void damageTablePages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        throw std::runtime_error("cannot open " + path.toStdString());
    }
    const QByteArray header = file.read(100);
    // The page size is stored big-endian at offset 16; 1 stands for 65536.
    int pageSize =
        (static_cast<unsigned char>(header[16]) << 8) | static_cast<unsigned char>(header[17]);
    // Bytes 0x10 0x00 give 4096; 0x00 0x01 give 1, hence 65536, which does not fit in two bytes.
    pageSize = pageSize == 1 ? 65536 : pageSize;
    const qint64 pages = file.size() / pageSize;
    if (pages < 2) {
        throw std::runtime_error(path.toStdString() + " has no pages to damage");
    }
    // Starts at 1 to spare the first page, which holds the file header and the start of the
    // schema.
    for (qint64 page = 1; page < pages; ++page) {
        file.seek(page * pageSize);
        file.write(QByteArray(16, '\xff'));  // no valid page kind, no valid cell count
    }
}

void damageTable(const char* table) {
    const auto db = Database::open("olv.mdb");
    Statement root(db->handle(), QStringLiteral("SELECT rootpage FROM sqlite_master WHERE "
                                                "name = %1")
                                     .arg(quoteText(QLatin1String(table))));
    // A failed assertion only leaves this function; the calling test runs on, marked as failed.
    ASSERT_TRUE(root.step());
    const std::int64_t page = root.columnInteger(0);
    root.restart();
    Statement size(db->handle(), QStringLiteral("PRAGMA page_size"));
    ASSERT_TRUE(size.step());
    const std::int64_t pageSize = size.columnInteger(0);
    size.restart();

    QFile file(db->path());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // SQLite numbers pages from 1, so page 3 with 4096-byte pages starts at byte 8192.
    ASSERT_TRUE(file.seek((page - 1) * pageSize));
    file.write(QByteArray(pageSize, '\xff'));
    file.close();
    // Frees cached pages, so that the next read meets the damage in the file.
    db->execute(QStringLiteral("PRAGMA shrink_memory"));
}

// ABORT undoes the statement that fired the trigger but keeps earlier ones in the same
// transaction. The trigger has one fixed name, so call allowWrites before refusing something else.
void refuseWrites(const QString& writes, const QString& when) {
    Database::open(QStringLiteral("olv.mdb"))
        ->execute(QStringLiteral("CREATE TRIGGER refused_write BEFORE %1 WHEN %2 BEGIN "
                                 "SELECT RAISE(ABORT, 'database or disk is full'); END")
                      .arg(writes, when));
}

void allowWrites() {
    Database::open(QStringLiteral("olv.mdb"))
        ->execute(QStringLiteral("DROP TRIGGER refused_write"));
}
