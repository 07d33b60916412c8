/*
 * Writes single cells, and empties grids by dropping and re-adding their data rows.
 */
#include "fulfilment/GridCells.h"

#include "ui/Grid.h"

void setCell(Grid& grid, int col, const QString& text) {
    grid.setCol(col);
    grid.setText(text);
}

void emptyDataRows(Grid& grid) {
    grid.setRows(grid.FixedRows());
    grid.setRows(grid.FixedRows() + 1);
}
