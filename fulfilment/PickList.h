#pragma once

#include <cstdint>

#include <QDate>

#include "ui/PrintedDocument.h"

class Recordset;

// The pick list of an order as the warehouse works from it: where the order goes and, for
// each of count lines from the current one on, the item, its name, its place and how
// many to pick, with a box to tick.
PrintedDocument pickList(Recordset& lines, std::int64_t count, const QDate& printed);
