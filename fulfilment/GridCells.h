#pragma once

#include <QString>

class Grid;

// Cell writing shared by the order forms and their searches.

// Writes text into column col of the grid's current row.
void setCell(Grid& grid, int col, const QString& text);

// Leaves the grid with its design's one data row, empty: rows of an earlier fill must never
// show under a new one.
void emptyDataRows(Grid& grid);
