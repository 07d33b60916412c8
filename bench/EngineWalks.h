#pragma once

#include <QString>

// Find walks over the lines of one account in a large ordb, alone, with a write through
// a second recordset at each step (to a line elsewhere, and to a line of the walk) and
// editing each line, and AddNew/Update into a large and a small table; prints each with
// its ratio, and for the walks the spread of the rounds' ratios.
void benchFindWalks(const QString& bigFile, int fewLines, int manyLines, int rounds);
void benchAddNew(const QString& bigFile, const QString& smallFile);
