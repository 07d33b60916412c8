#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "data/Value.h"

// The fields of a recordset, as its table spells them. A name is found in any case;
// a text for a fixed-width field (CHAR(n)) is fitted to its width, as the file
// format promises that it reads back.
class FieldList {
public:
    struct Field {
        QString name;   // as the table spells it
        int width = 0;  // a fixed-width text field (CHAR(n)); 0 for any other
    };

    // A column of the table as the file declares it.
    void add(const QString& name, const QString& declaredType);
    void add(const Field& field);

    std::size_t size() const { return fields_.size(); }
    const Field& operator[](std::size_t i) const { return fields_[i]; }
    QStringList names() const;
    // Where the field of that name in any case stands; nullopt when there is none.
    std::optional<std::size_t> indexOf(const QString& name) const;

    // The value as field i stores it: a text padded with blanks to a fixed width.
    // Throws DbError (SQLITE_TOOBIG) for a text longer than the field holds.
    Value fitted(std::size_t i, const Value& value) const;

private:
    std::vector<Field> fields_;
    // The names asked for last, as spelled: forms ask for the same few again and
    // again, and an exact comparison is cheaper than one that ignores case.
    struct NameSeen {
        QString name;
        std::size_t field = 0;
    };
    mutable std::array<NameSeen, 16> namesSeen_{};
    mutable std::size_t nextNameSeen_ = 0;
};
