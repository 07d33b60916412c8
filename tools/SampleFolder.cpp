/*
 * Makes a sample folder with a filled order database, a banner and item pictures. The contents are
 * built in a temporary folder inside the target and then renamed into place, the database last.
 * Errors travel as exceptions to makeSampleFolder, which removes the target folder again if this
 * run created it. The sample inventory feeds the stock table, the demonstration orders and the
 * pictures, so all three name the same items.
 */
#include "tools/SampleFolder.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Transaction.h"
#include "tools/DatabaseReplacement.h"
#include "tools/DemoData.h"
#include "tools/OrderSchema.h"
#include "tools/SampleInventory.h"
#include "tools/SamplePictures.h"
#include "tools/TableRows.h"
#include "tools/TableWriter.h"

namespace {

const QString kDatabaseName = QStringLiteral("olv.mdb");
const QString kBannerName = QStringLiteral("olv.bmp");
const QString kPictureFolder = QStringLiteral("items");

[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

// The values go in by position and must follow the column order that orderTables() gives indb.
// Item numbers must differ, as item_number is the primary key.
TableRows inventoryRows(const std::vector<SampleItem>& inventory) {
    TableRows rows{QStringLiteral("indb"), orderColumnNames(QStringLiteral("indb")), {}};
    for (const SampleItem& item : inventory) {
        rows.rows.push_back({item.number, item.shortDescription, item.longDescription,
                             item.unitPrice(), item.numberInStock, item.location,
                             item.imageFileName()});
    }
    return rows;
}

// The rows are collected before the database is opened, and all tables are then written in one
// transaction that is committed only after the last of them.
void fillDatabase(const QString& path, bool demo) {
    std::vector<TableRows> tables{inventoryRows(sampleInventory())};
    if (demo) {
        for (TableRows& rows : demoRows(sampleInventory())) {
            tables.push_back(std::move(rows));
        }
    }
    try {
        const auto db = Database::open(path);
        Transaction fill(*db);
        for (const TableRows& rows : tables) {
            writeRows(*db, rows);
        }
        fill.commit();
    } catch (const DbError& e) {
        fail(e.message());
    }
}

void saveImage(const QImage& image, const QString& path) {
    if (!image.save(path, "BMP")) {
        fail(QStringLiteral("%1: cannot write the picture").arg(path));
    }
}

// Everything is made in a staging folder first, so that a failure never leaves a
// half-filled olv.mdb where the program would open it.
void makeFolderContents(const QDir& staging, bool demo) {
    const QString databasePath = staging.filePath(kDatabaseName);
    createOrderDatabaseFile(databasePath, false);
    fillDatabase(databasePath, demo);
    saveImage(drawBanner(), staging.filePath(kBannerName));
    // QImage::save creates no folders, so the picture folder is made before the pictures are
    // saved.
    if (!staging.mkdir(kPictureFolder)) {
        fail(QStringLiteral("%1: cannot create the folder").arg(staging.filePath(kPictureFolder)));
    }
    for (const SampleItem& item : sampleInventory()) {
        if (item.hasPicture) {
            saveImage(drawItemPicture(item), staging.filePath(item.imageFileName()));
        }
    }
}

std::filesystem::path nativePath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Unlike QFile::rename, std::filesystem::rename replaces an existing file. It cannot move between
// file systems, so both paths must lie on the same one.
void moveReplacing(const QString& from, const QString& to) {
    std::error_code error;
    std::filesystem::rename(nativePath(from), nativePath(to), error);
    if (error) {
        fail(QStringLiteral("%1: cannot replace it: %2")
                 .arg(to, QString::fromStdString(error.message())));
    }
}

// The database last: a folder with olv.mdb in it is complete.
QStringList moveContents(const QDir& staging, const QDir& target) {
    // mkpath also succeeds when the folder is there already, as it is when a sample folder is made
    // anew with force.
    if (!target.mkpath(kPictureFolder)) {
        fail(QStringLiteral("%1: cannot create the folder").arg(target.filePath(kPictureFolder)));
    }
    for (const SampleItem& item : sampleInventory()) {
        if (item.hasPicture) {
            moveReplacing(staging.filePath(item.imageFileName()),
                          target.filePath(item.imageFileName()));
        }
    }
    moveReplacing(staging.filePath(kBannerName), target.filePath(kBannerName));
    return replaceDatabase(target.filePath(kDatabaseName), [&] {
        moveReplacing(staging.filePath(kDatabaseName), target.filePath(kDatabaseName));
    });
}

}  // namespace

QStringList makeSampleFolder(const QString& dir, bool force, bool demo) {
    // The cast gives null both for a missing application object and for a plain QCoreApplication.
    // It is tested before anything on disk changes.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        fail(QStringLiteral("drawing the pictures needs a QGuiApplication"));
    }
    const QDir target(QDir(dir).absolutePath());
    if (QFileInfo::exists(target.filePath(kDatabaseName)) && !force) {
        fail(QStringLiteral("%1 already exists; use --force to replace it")
                 .arg(target.filePath(kDatabaseName)));
    }
    if (QFileInfo(target.path()).isFile()) {
        fail(QStringLiteral("%1 is a file, not a folder").arg(target.path()));
    }
    const bool madeFolder = !target.exists();
    if (madeFolder && !QDir().mkpath(target.path())) {
        fail(QStringLiteral("%1: cannot create the folder").arg(target.path()));
    }
    try {
        // Staging inside the target keeps both on one file system, which the renames need.
        // QTemporaryDir deletes the folder with whatever is left in it when the block ends, by
        // return or by exception.
        QTemporaryDir staging(target.filePath(QStringLiteral(".olv-makedb-XXXXXX")));
        if (!staging.isValid()) {
            fail(QStringLiteral("%1: cannot write there: %2")
                     .arg(target.path(), staging.errorString()));
        }
        makeFolderContents(QDir(staging.path()), demo);
        // Asked only now, after the slow work of drawing and filling, so that little time passes
        // between the answer and the replacement.
        checkNotInUse(target.filePath(kDatabaseName));
        return moveContents(QDir(staging.path()), target);
    } catch (...) {
        // The staging folder is already gone here, as unwinding destroyed it. A folder that
        // existed before this run is kept, since it may hold the user's files; parents that mkpath
        // created stay as well.
        if (madeFolder) {
            QDir(target).removeRecursively();
        }
        throw;
    }
}
