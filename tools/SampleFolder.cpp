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

#include <sqlite3.h>

#include "tools/DemoData.h"
#include "tools/OrderSchema.h"
#include "tools/SampleInventory.h"
#include "tools/SamplePictures.h"
#include "tools/TableRows.h"

namespace {

const QString kDatabaseName = QStringLiteral("olv.mdb");
const QString kBannerName = QStringLiteral("olv.bmp");
const QString kPictureFolder = QStringLiteral("items");

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

void check(sqlite3* db, int rc, const QString& what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        fail(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(db))));
    }
}

void bind(sqlite3* db, sqlite3_stmt* statement, int index, const QVariant& value) {
    int rc;
    if (!value.isValid()) {
        rc = sqlite3_bind_null(statement, index);
    } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
        rc = sqlite3_bind_int64(statement, index, value.toLongLong());
    } else if (value.typeId() == QMetaType::Double) {
        rc = sqlite3_bind_double(statement, index, value.toDouble());
    } else {
        const QByteArray text = value.toString().toUtf8();
        rc = sqlite3_bind_text(statement, index, text.constData(), int(text.size()),
                               SQLITE_TRANSIENT);
    }
    check(db, rc, QStringLiteral("binding a value"));
}

void writeRows(sqlite3* db, const TableRows& rows) {
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(rows.table, rows.fields.join(QStringLiteral(", ")),
                 QStringList(rows.fields.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    sqlite3_stmt* raw = nullptr;
    check(db, sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &raw, nullptr),
          QStringLiteral("preparing the rows of %1").arg(rows.table));
    const Statement insert(raw, &sqlite3_finalize);
    for (const QVariantList& row : rows.rows) {
        for (int i = 0; i < row.size(); ++i) {
            bind(db, insert.get(), i + 1, row[i]);
        }
        check(db, sqlite3_step(insert.get()),
              QStringLiteral("writing a row of %1").arg(rows.table));
        check(db, sqlite3_reset(insert.get()), QStringLiteral("writing %1").arg(rows.table));
    }
}

TableRows inventoryRows(const std::vector<SampleItem>& inventory) {
    TableRows rows{QStringLiteral("indb"),
                   {"item_number", "short_description", "long_description", "unit_price",
                    "number_in_stock", "location", "image_file_name"},
                   {}};
    for (const SampleItem& item : inventory) {
        rows.rows.push_back({item.number, item.shortDescription, item.longDescription,
                             item.unitPrice(), item.numberInStock, item.location,
                             item.imageFileName()});
    }
    return rows;
}

void fillDatabase(const QString& path, bool demo) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    const Connection db(raw, &sqlite3_close);
    check(db.get(), rc, path);
    std::vector<TableRows> tables{inventoryRows(sampleInventory())};
    if (demo) {
        for (TableRows& rows : demoRows(sampleInventory())) {
            tables.push_back(std::move(rows));
        }
    }
    check(db.get(), sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr), path);
    for (const TableRows& rows : tables) {
        writeRows(db.get(), rows);
    }
    check(db.get(), sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr), path);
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

void moveReplacing(const QString& from, const QString& to) {
    std::error_code error;
    std::filesystem::rename(nativePath(from), nativePath(to), error);
    if (error) {
        fail(QStringLiteral("%1: cannot replace it: %2")
                 .arg(to, QString::fromStdString(error.message())));
    }
}

// The database last: a folder with olv.mdb in it is complete.
void moveContents(const QDir& staging, const QDir& target) {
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
    moveReplacing(staging.filePath(kDatabaseName), target.filePath(kDatabaseName));
}

}  // namespace

void makeSampleFolder(const QString& dir, bool force, bool demo) {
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
        QTemporaryDir staging(target.filePath(QStringLiteral(".olv-makedb-XXXXXX")));
        if (!staging.isValid()) {
            fail(QStringLiteral("%1: cannot write there: %2")
                     .arg(target.path(), staging.errorString()));
        }
        makeFolderContents(QDir(staging.path()), demo);
        moveContents(QDir(staging.path()), target);
    } catch (...) {
        if (madeFolder) {
            QDir(target).removeRecursively();
        }
        throw;
    }
}
