/*
 * Counts a recordset's lines by moving to the last before reading RecordCount, then returns to the
 * first.
 */
#include "fulfilment/OrderLines.h"

#include "data/Recordset.h"

std::int64_t countMatchingLines(Recordset& lines, const QString& condition) {
    lines.FindFirst(condition);
    if (lines.NoMatch()) {
        return 0;
    }
    lines.MoveLast();
    const std::int64_t count = lines.RecordCount();
    lines.MoveFirst();
    return count;
}
