#pragma once

#include <cstdint>

#include <QString>

class Recordset;

// The count of a recordset's records once one meets the condition, with the first record
// current; 0 when none meets it. The count is the recordset's own: its query selects the
// same lines as the condition.
std::int64_t countMatchingLines(Recordset& lines, const QString& condition);
