#pragma once

#include <vector>

#include <QString>
#include <QStringList>
#include <QVariantList>

// Rows to be written into one table: each row holds one value per field, in the
// order of fields. A null QVariant is written as no value.
struct TableRows {
    QString table;
    QStringList fields;
    std::vector<QVariantList> rows;
};
