#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "data/Value.h"

// Rows to be written into one table: each row holds one value per field, in the
// order of fields. A null Value is written as no value.
struct TableRows {
    QString table;
    QStringList fields;
    std::vector<std::vector<Value>> rows;
};
