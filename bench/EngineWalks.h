#pragma once

#include <QString>

// Find walks over the lines of one account in a large ordb, alone and with a
// write through a second recordset at each step, and AddNew/Update into a large
// and a small table; prints each with its ratio.
void benchFindWalks(const QString& bigFile, int fewLines, int manyLines);
void benchAddNew(const QString& bigFile, const QString& smallFile);
