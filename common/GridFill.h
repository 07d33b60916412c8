#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QString>

#include "ui/DesignTable.h"
#include "ui/Grid.h"

class DataControl;
class Recordset;

// Records listed in a grid, as every list of the forms fills one: row 0 holds the
// captions, record i (counted from 1) is row i.

enum ColumnAlignment : int { AlignLeft = 0, AlignRight = 1, AlignCentre = 2, AlignAsIs = -1 };

// A grid column as laid out and filled: caption on row 0, width in twips, alignment, and
// the field each data row shows in it (none for a column left empty).
struct GridColumn {
    const char* caption;
    int width;
    ColumnAlignment alignment = AlignAsIs;
    const char* field = nullptr;
};
using GridColumns = std::vector<GridColumn>;

// The design of a list grid: two rows, the first fixed for the captions, and cols columns
// of which fixedCols are fixed.
design::Setup listGridDesign(int cols, int fixedCols, Grid::Bars bars);

// Captions, widths and alignments of the columns, from column 0 on.
void layOutColumns(Grid& grid, const GridColumns& columns);

// Writes text into column col of the grid's current row.
void setCell(Grid& grid, int col, const QString& text);
// The current record's fields into the grid's current row, each in its column.
void writeFields(Grid& grid, const Recordset& record, const GridColumns& columns);

// Leaves the grid with its design's one data row, empty: rows of an earlier fill must never
// show under a new one.
void emptyDataRows(Grid& grid);

// The count of a recordset's records once one meets the condition, with the first record
// current; 0 when none meets it. The count is the recordset's own: its query must select
// the records of the condition.
std::int64_t countMatches(Recordset& records, const QString& condition);

// Runs select, its %1 standing for the condition, through the data control, gives its
// recordset to view and counts the matches as countMatches does. When the engine fails it
// throws, the control keeping the recordset it had and the source that recordset came from.
std::int64_t queryMatches(DataControl& through, const QString& select, const QString& condition,
                          DataControl& view);

// Rows 1 to count from count records, the current one first: a row added for each record
// after the first, and whatever an earlier fill left emptied first. writeRow writes the
// current record into the grid's current row. The last record listed stays current.
void fillRows(Grid& grid, Recordset& records, std::int64_t count,
              const std::function<void(const Recordset& record)>& writeRow);
// The same, each column showing its field.
void fillRows(Grid& grid, Recordset& records, std::int64_t count, const GridColumns& columns);

// A list of fromRows rows or more shows a vertical scroll bar: the column makes room for it.
void narrowForScrollBar(Grid& grid, int col, std::int64_t count, int fromRows = 6);
