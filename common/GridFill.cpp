/*
 * Lays out list grids and fills them from recordsets. The usual path is layOutColumns for the
 * captions, queryMatches to run the query and count, then fillRows with that count. Cells are
 * written through the grid's current row and column, so these calls move both.
 */
#include "common/GridFill.h"

#include <algorithm>

#include "data/DataControl.h"
#include "data/DbError.h"
#include "data/Recordset.h"

namespace {

constexpr int kScrollBarWidth = 150;  // twips a column gives up to a vertical scroll bar

// A column that shows a field, the field's name made once for every row.
struct ShownField {
    int col;
    QString name;
};

std::vector<ShownField> shownFields(const GridColumns& columns) {
    std::vector<ShownField> shown;
    for (std::size_t col = 0; col < columns.size(); ++col) {
        // Columns without a field are skipped, and a fill leaves their cells alone.
        if (const char* field = columns[col].field) {
            shown.push_back({static_cast<int>(col), QLatin1String(field)});
        }
    }
    return shown;
}

void writeShownFields(Grid& grid, const Recordset& record, const std::vector<ShownField>& shown) {
    for (const ShownField& field : shown) {
        setCell(grid, field.col, record.Fields(field.name).text());
    }
}

}  // namespace

design::Setup listGridDesign(int cols, int fixedCols, Grid::Bars bars) {
    return {[cols, fixedCols, bars](QObject& object) {
        // The cast is unchecked: this setup may be given to a Grid only.
        auto& grid = static_cast<Grid&>(object);
        grid.setRows(2);
        grid.setCols(cols);
        grid.setFixedRows(1);
        grid.setFixedCols(fixedCols);
        grid.setScrollBars(bars);
    }};
}

void layOutColumns(Grid& grid, const GridColumns& columns) {
    grid.setRow(0);
    for (std::size_t col = 0; col < columns.size(); ++col) {
        const GridColumn& column = columns[col];
        setCell(grid, static_cast<int>(col), QLatin1String(column.caption));
        grid.setColWidth(static_cast<int>(col), column.width);
        if (column.alignment != AlignAsIs) {
            grid.setColAlignment(static_cast<int>(col), column.alignment);
        }
    }
}

void setCell(Grid& grid, int col, const QString& text) {
    grid.setCol(col);
    grid.setText(text);
}

void writeFields(Grid& grid, const Recordset& record, const GridColumns& columns) {
    writeShownFields(grid, record, shownFields(columns));
}

void emptyDataRows(Grid& grid) {
    // Shrinking to the fixed rows first drops the old data rows with their text; the row added
    // back is a new one.
    grid.setRows(grid.FixedRows());
    grid.setRows(grid.FixedRows() + 1);
}

std::int64_t countMatches(Recordset& records, const QString& condition) {
    records.FindFirst(condition);
    if (records.NoMatch()) {
        return 0;
    }
    // The count is read with the last record reached; MoveFirst then puts the first one back as
    // current, where fillRows starts.
    records.MoveLast();
    const std::int64_t count = records.RecordCount();
    records.MoveFirst();
    return count;
}

std::int64_t queryMatches(DataControl& through, const QString& select, const QString& condition,
                          DataControl& view) {
    // Kept so that a failed Refresh can put it back.
    const QString previousSource = through.RecordSource;
    through.RecordSource = select.arg(condition);
    try {
        through.Refresh();
    } catch (const DbError&) {
        // The control keeps the recordset it had; its source must keep saying where that
        // came from.
        through.RecordSource = previousSource;
        throw;
    }
    // Reached only after a successful Refresh, so on a failure view keeps the recordset it had.
    view.setRecordset(through.recordset());
    return countMatches(*view.recordset(), condition);
}

void fillRows(Grid& grid, Recordset& records, std::int64_t count,
              const std::function<void(const Recordset& record)>& writeRow) {
    emptyDataRows(grid);
    // All rows at once: the view then takes one notice, not one a row.
    grid.setRows(grid.FixedRows() + static_cast<int>(std::max<std::int64_t>(count, 1)));
    // Record i goes to row i, which relies on one fixed row, as listGridDesign sets it. With a
    // count of 0 the loop is passed over and one empty row stays.
    std::int64_t i = 1;
    try {
        for (; i <= count; ++i) {
            grid.setRow(static_cast<int>(i));
            writeRow(records);
            // No move after the last record, so it stays current instead of the recordset running
            // past its end.
            if (i < count) {
                records.MoveNext();
            }
        }
    } catch (...) {
        // The rows not reached must not stay as empty rows.
        grid.setRows(grid.FixedRows() + static_cast<int>(std::max<std::int64_t>(i, 1)));
        // With one fixed row and a failure at record 3 of 5, the grid is cut to 4 rows: the
        // captions and rows 1 to 3, the third perhaps partly written. The caller still gets the
        // exception.
        throw;
    }
}

void fillRows(Grid& grid, Recordset& records, std::int64_t count, const GridColumns& columns) {
    // Field names are made once here; capturing them by reference is enough, as the writer is used
    // only during the call below.
    const std::vector<ShownField> shown = shownFields(columns);
    fillRows(grid, records, count,
             [&grid, &shown](const Recordset& record) { writeShownFields(grid, record, shown); });
}

void narrowForScrollBar(Grid& grid, int col, std::int64_t count, int fromRows) {
    // By default 5 records leave the width alone and 6 take 150 twips off. Repeated calls add up,
    // so the width must be laid out anew before the next fill.
    if (count >= fromRows) {
        grid.setColWidth(col, grid.ColWidth(col) - kScrollBarWidth);
    }
}
