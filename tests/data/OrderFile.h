#pragma once

#include <memory>
#include <ostream>

#include <QString>
#include <QTemporaryDir>

#include "data/Database.h"
#include "tests/support/Printing.h"

// A fresh order database in a temporary folder of its own, with a few
// customers and order lines that the engine tests search and edit.
class OrderFile {
public:
    OrderFile();

    QString path() const;
    QString folder() const;
    std::shared_ptr<Database> open(Database::Access access = Database::Access::Exclusive) const;

    // The file's bytes, to show that a failed open left it as it was.
    QByteArray bytes() const;

private:
    QTemporaryDir dir_;
};

// What the stock sqlite3 tool would print for a query of one column, read
// through a connection of its own.
QStringList rawColumn(const QString& path, const QString& sql);

// Every value of one field over a whole recordset, first record to last.
QStringList fieldColumn(Recordset& rs, const QString& field);
