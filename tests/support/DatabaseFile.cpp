#include "tests/support/DatabaseFile.h"

#include <QDir>
#include <QFile>

#include "data/Database.h"
#include "data/Recordset.h"

StoredRecords storedRecords(const QString& source) {
    const auto records = Database::open(QStringLiteral("olv.mdb"))->OpenRecordset(source);
    StoredRecords stored{records->FieldNames(), {}};
    for (std::int64_t i = 0; i < records->RecordCount(); ++i) {
        std::vector<Value>& row = stored.rows.emplace_back();
        for (const QString& field : stored.fields) {
            row.push_back(records->Fields(field));
        }
        records->MoveNext();
    }
    return stored;
}

QByteArray databaseBytes(const QString& folder) {
    QByteArray bytes;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("olv.mdb*")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            bytes += file.readAll();
        }
    }
    return bytes;
}
