/*
 * Builds one INSERT with numbered parameters, then runs it again for each row.
 */
#include "tools/TableWriter.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "tools/TableRows.h"

namespace {

QString insertSql(const QString& table, const QStringList& fields) {
    QStringList names;
    QStringList parameters;
    for (const QString& field : fields) {
        names << quoteIdentifier(field);
        // The size is read before the append, so numbering starts at 1: three fields give ?1, ?2,
        // ?3.
        parameters << QStringLiteral("?%1").arg(parameters.size() + 1);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quoteIdentifier(table), names.join(QLatin1String(", ")),
             parameters.join(QLatin1String(", ")));
}

}  // namespace

TableWriter::TableWriter(Database& db, const QString& table, const QStringList& fields)
    : insert_(db.handle(), insertSql(table, fields)), fields_(std::size_t(fields.size())) {}

void TableWriter::write(const std::vector<Value>& values) {
    // Checked before the statement is touched, so a row of the wrong length binds nothing.
    if (values.size() != fields_) {
        throw DbError(
            QStringLiteral("a row of %1 values for %2 fields").arg(values.size()).arg(fields_));
    }
    insert_.restart();
    for (std::size_t i = 0; i < values.size(); ++i) {
        insert_.bind(int(i) + 1, values[i]);
    }
    insert_.step();
}

// No transaction is begun here; a caller who wants all rows or none must open one around the call.
void writeRows(Database& db, const TableRows& rows) {
    TableWriter writer(db, rows.table, rows.fields);
    for (const std::vector<Value>& row : rows.rows) {
        writer.write(row);
    }
}
