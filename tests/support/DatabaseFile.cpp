/*
 * Reads olv.mdb in two ways for comparison in tests: as typed values through the program's
 * Database and Recordset, and as raw bytes from the folder. It also builds the opening of an
 * INSERT from the schema's column list.
 */
#include "tests/support/DatabaseFile.h"

#include <QDir>
#include <QFile>

#include "data/Database.h"
#include "data/Recordset.h"
#include "tools/OrderSchema.h"

StoredRecords storedRecords(const QString& source) {
    const auto records = Database::open(QStringLiteral("olv.mdb"))->OpenRecordset(source);
    StoredRecords stored{records->FieldNames(), {}};
    for (std::int64_t i = 0; i < records->RecordCount(); ++i) {
        std::vector<Value>& row = stored.rows.emplace_back();
        // Following stored.fields gives every row the same column order as the names.
        for (const QString& field : stored.fields) {
            row.push_back(records->Fields(field));
        }
        records->MoveNext();
    }
    return stored;
}

QString valueWithKind(const Value& value) {
    switch (value.type()) {
        case Value::Type::Null:
            return QStringLiteral("null");
        case Value::Type::Integer:
            return QStringLiteral("integer ") + value.text();
        case Value::Type::Real:
            // Seventeen significant digits tell any two different doubles apart, so a tiny change
            // in a stored number shows.
            return QStringLiteral("real ") + QString::number(value.toReal(), 'g', 17);
        case Value::Type::Text:
            return QStringLiteral("text '") + value.text() + QLatin1Char('\'');
    }
    return {};
}

QByteArray databaseBytes(const QString& folder) {
    QByteArray bytes;
    const QDir dir(folder);
    // The trailing wildcard also takes in names such as olv.mdb-wal and olv.mdb-journal, where
    // fresh data may still lie.
    for (const QString& name : dir.entryList({QStringLiteral("olv.mdb*")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            bytes += file.readAll();
        }
    }
    return bytes;
}

QString insertInto(const char* table) {
    const QString name = QLatin1String(table);
    return QStringLiteral("INSERT INTO %1 (%2)")
        .arg(name, orderColumnNames(name).join(QLatin1String(", ")));
}
