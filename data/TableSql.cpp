/*
 * Builds SQL text and runs none of it. The constructor quotes the table and field names once, and
 * the instance methods set them into fixed patterns. Row values stay out of the text as numbered
 * parameters to bind, while conditions and the row limit are written straight in.
 */
#include "data/TableSql.h"

#include "data/Statement.h"

namespace {

QString parameterList(int count) {
    QStringList list;
    for (int i = 1; i <= count; ++i) {
        list << QStringLiteral("?%1").arg(i);
    }
    return list.join(QLatin1String(", "));
}

QString quotedList(const QStringList& names) {
    QStringList quoted;
    for (const QString& name : names) {
        quoted << quoteIdentifier(name);
    }
    return quoted.join(QLatin1String(", "));
}

}  // namespace

QString TableSql::tableNamed() {
    return QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
}

QString TableSql::columnsOf() {
    return QStringLiteral("SELECT name, type FROM pragma_table_info(?1)");
}

TableSql::TableSql(const QString& table, const QStringList& fields)
    : table_(quoteIdentifier(table)), fields_(quotedList(fields)) {}

QString TableSql::readRow() const {
    // Both names go in through one arg call: chained calls would also replace a %1 or %2 that is
    // part of a name.
    return QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1").arg(fields_, table_);
}

QString TableSql::readRows(int count) const {
    return QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid IN (%3)")
        .arg(fields_, table_, parameterList(count));
}

QString TableSql::walk() const {
    return QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid")
        .arg(fields_, table_);
}

QString TableSql::greatestRowid() const {
    return QStringLiteral("SELECT max(rowid) FROM %1").arg(table_);
}

QString TableSql::rowExists() const {
    return QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?1").arg(table_);
}

QString TableSql::rowsMeeting(int count, const QString& condition) const {
    // The parentheses keep an OR inside condition from letting in rows outside the rowid list.
    return QStringLiteral("SELECT rowid FROM %1 WHERE rowid IN (%2) AND (%3)")
        .arg(table_, parameterList(count), condition);
}

QString TableSql::rowMeets(const QString& condition) const {
    return QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?1 AND (%2)").arg(table_, condition);
}

QString TableSql::allMeeting(const QString& condition, int limit) const {
    return QStringLiteral("SELECT rowid FROM %1 WHERE (%2) LIMIT %3")
        .arg(table_, condition, QString::number(limit));
}

QString TableSql::insert(const QStringList& fields) const {
    // SQLite rejects an empty column list, so a row with nothing set needs its own form.
    if (fields.isEmpty()) {
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table_);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table_, quotedList(fields), parameterList(int(fields.size())));
}

QString TableSql::update(const QStringList& fields) const {
    QStringList sets;
    for (const QString& field : fields) {
        sets << QStringLiteral("%1 = ?%2")
                    .arg(quoteIdentifier(field), QString::number(sets.size() + 1));
    }
    // The rowid takes the number after the last field: for fields a and b, SET "a" = ?1, "b" = ?2
    // WHERE rowid = ?3.
    return QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
        .arg(table_, sets.join(QLatin1String(", ")), QString::number(sets.size() + 1));
}

QString TableSql::remove() const {
    return QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(table_);
}
