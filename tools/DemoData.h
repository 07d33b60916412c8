#pragma once

#include <vector>

#include "tools/SampleInventory.h"
#include "tools/TableRows.h"

// The rows of a demonstration folder: a handful of customers, one shipped and one
// pending order, and one order whose lines were stored but never checked out.
// Every field holds what the order forms write there, so the program takes the
// orders up where the clerk left them.
std::vector<TableRows> demoRows(const std::vector<SampleItem>& inventory);
