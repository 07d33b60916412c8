/*
 * Keeps a recordset's columns in the order they are added, so an index once given stays valid as
 * the list grows. The declared type is read once, in add(), and leaves only a width for fitted()
 * to work from. indexOf() is const yet writes its table of recent names, so two threads must not
 * look up names in one list at the same time.
 */
#include "data/FieldList.h"

#include <algorithm>

#include <QRegularExpression>

#include <sqlite3.h>

#include "data/DbError.h"

namespace {

// CHAR(n) and its spellings declare a fixed width; VARCHAR and TEXT do not.
int fixedWidth(const QString& declaredType) {
    static const QRegularExpression fixed(
        QStringLiteral(R"(^\s*N?CHAR(ACTER)?\s*\(\s*(\d+)\s*\)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = fixed.match(declaredType);
    // CHAR(12) and NCHARACTER(12) both give 12 from the second group, as the first is the optional
    // ACTER. A number too large for an int gives 0, which means no fixed width.
    return m.hasMatch() ? m.captured(2).toInt() : 0;
}

}  // namespace

void FieldList::add(const QString& name, const QString& declaredType) {
    add({name, fixedWidth(declaredType)});
}

void FieldList::add(const Field& field) {
    fields_.push_back(field);
}

QStringList FieldList::names() const {
    QStringList names;
    for (const Field& f : fields_) {
        names << f.name;
    }
    return names;
}

std::optional<std::size_t> FieldList::indexOf(const QString& name) const {
    const std::size_t filled = std::min(nextNameSeen_, namesSeen_.size());
    for (std::size_t i = 0; i < filled; ++i) {
        if (namesSeen_[i].name == name) {
            return namesSeen_[i].field;
        }
    }
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].name.size() == name.size() &&
            fields_[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            // The counter runs on and the slot wraps: with 16 names seen, the next goes into slot
            // 0 over the oldest. A name that is not found is not kept.
            namesSeen_[nextNameSeen_++ % namesSeen_.size()] = {name, i};
            return i;
        }
    }
    return std::nullopt;
}

Value FieldList::fitted(std::size_t i, const Value& value) const {
    const Field& field = fields_[i];
    if (field.width == 0 || value.type() != Value::Type::Text) {
        return value;
    }
    const QString text = value.text();
    // Characters, not UTF-16 units: a surrogate pair is one.
    const auto length =
        std::count_if(text.begin(), text.end(), [](QChar c) { return !c.isLowSurrogate(); });
    if (length > field.width) {
        throw DbError(QStringLiteral("\"%1\" is too long for the field %2, which holds %3 "
                                     "characters")
                          .arg(text, field.name, QString::number(field.width)),
                      SQLITE_TOOBIG);
    }
    // "ab" for a CHAR(5) gets three blanks.
    return Value(text + QString(field.width - length, QLatin1Char(' ')));
}
