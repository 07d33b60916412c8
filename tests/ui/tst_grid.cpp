/*
 * Exercises Grid both through its own calls and through the Qt model, selection, headers and
 * scroll bars behind it, so the two views of a cell have to agree. Grid addresses count the
 * caption row as row 0, while the model leaves that row out and serves it as header data. Texts go
 * in through a current cell, placed with setRow and setCol before setText, and are read back with
 * Text or TextMatrix. Tests that depend on clicks, focus, layout or painting show a window and
 * wait for it first.
 */
#include <map>

#include <gtest/gtest.h>

#include <QFont>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "ui/Grid.h"
#include "ui/Twips.h"

namespace {

// The role's value can carry vertical flags as well, so the mask leaves just the part the tests
// compare. A cell that supplied no alignment would give 0, which differs from Qt::AlignLeft.
Qt::Alignment horizontalAlignment(const QModelIndex& index) {
    const int value = index.data(Qt::TextAlignmentRole).toInt();
    return Qt::Alignment(value) & Qt::AlignHorizontal_Mask;
}

// Shaped like the search dialogs' grids: captions in row 0, an empty fixed column 0.
class SearchGrid : public ::testing::Test {
protected:
    SearchGrid() {
        grid.setCols(5);
        grid.resize(twips::toPixelsX(6390), twips::toPixelsY(1590));
    }

    // The forms' fill: one row added for each result after the first.
    void fill(int results) {
        for (int i = 1; i <= results; ++i) {
            // Result 1 uses the data row a new grid already has, so fill(3) on a new grid ends
            // with Rows() at 4. The current cell is left on the last result, column 4.
            if (i > 1) {
                grid.setRows(grid.Rows() + 1);
            }
            grid.setRow(i);
            for (int col = 1; col <= 4; ++col) {
                grid.setCol(col);
                grid.setText(QStringLiteral("r%1c%2").arg(i).arg(col));
            }
        }
    }

    // ASSERT_TRUE needs a function returning void, and its failure leaves this helper, not the
    // test that called it.
    void showGrid() {
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    // Takes grid addresses, so row 1 is the first data row. The event goes to the viewport because
    // that is the widget which receives a table's mouse input.
    void click(int row, int col) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(row, col).center());
    }

    // Turns a grid address into a model index: grid row 3 is model row 2, columns are the same.
    // Row 0 has no index here; captions are read with headerData.
    QModelIndex shownCell(int row, int col) { return grid.model()->index(row - 1, col); }

    Grid grid;
};

TEST_F(SearchGrid, CurrentCellReadsAndWritesEveryCellCaptionsIncluded) {
    const QStringList captions = {"", "Cust. No.", "Last Name", "First Name", "Phone No."};
    grid.setRow(0);
    for (int col = 0; col < captions.size(); ++col) {
        grid.setCol(col);
        grid.setText(captions[col]);
    }
    grid.setRow(1);
    grid.setCol(2);
    grid.setText("O'Neill");

    for (int col = 0; col < captions.size(); ++col) {
        grid.setRow(0);
        grid.setCol(col);
        EXPECT_EQ(grid.Text(), captions[col]) << "column " << col;
        EXPECT_EQ(grid.model()->headerData(col, Qt::Horizontal).toString(), captions[col]);
    }
    grid.setRow(1);
    grid.setCol(2);
    EXPECT_EQ(grid.Text(), "O'Neill");
    EXPECT_EQ(grid.TextMatrix(1, 2), "O'Neill");
    EXPECT_EQ(shownCell(1, 2).data().toString(), "O'Neill");
    // The cell beside the written one must still be empty.
    EXPECT_EQ(grid.TextMatrix(1, 1), "");
}

TEST_F(SearchGrid, GrowingRowsKeepsEarlierTextAndShrinkingDropsRows) {
    grid.setRow(0);
    grid.setCol(1);
    grid.setText("Item No.");
    fill(3);
    ASSERT_EQ(grid.Rows(), 4);

    grid.setRows(8);
    EXPECT_EQ(grid.TextMatrix(0, 1), "Item No.");
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(grid.TextMatrix(row, 4), QStringLiteral("r%1c4").arg(row));
    }
    EXPECT_EQ(grid.TextMatrix(7, 4), "");
    // Eight grid rows are seven model rows, the captions being outside the model.
    EXPECT_EQ(grid.model()->rowCount(), 7);

    // Keeps the captions and row 1, then adds rows 2 and 3 again. They must come back blank, not
    // with the texts fill() gave them.
    grid.setRows(2);
    grid.setRows(4);
    EXPECT_EQ(grid.TextMatrix(1, 1), "r1c1");
    EXPECT_EQ(grid.TextMatrix(3, 1), "") << "a dropped row came back";
}

TEST_F(SearchGrid, ChangingColsKeepsTextAndWidthsOfRemainingColumns) {
    fill(2);
    grid.setColWidth(1, 1000);
    grid.setColWidth(2, 1750);

    // Columns 0 to 2 survive the cut. Column 3 had text before it, so finding it empty afterwards
    // shows that the dropped cells were really cleared.
    grid.setCols(3);
    grid.setCols(5);

    EXPECT_EQ(grid.TextMatrix(2, 1), "r2c1");
    EXPECT_EQ(grid.TextMatrix(2, 2), "r2c2");
    EXPECT_EQ(grid.TextMatrix(2, 3), "");
    EXPECT_EQ(grid.ColWidth(2), 1750);
    EXPECT_EQ(grid.columnWidth(2), twips::toPixelsX(1750));
    EXPECT_EQ(grid.columnWidth(4), twips::toPixelsX(grid.ColWidth(4))) << "a new column";
}

TEST(GridColWidth, ReadsBackTheTwipsSetAndShowsTheirPixels) {
    Grid grid;
    grid.setCols(5);
    // 290 and 1001 are no whole number of pixels: a width read back from pixels differs.
    for (int width : {290, 1000, 1750, 1600, 2850, 1001, 0}) {
        grid.setColWidth(3, width);
        EXPECT_EQ(grid.ColWidth(3), width);
        EXPECT_EQ(grid.columnWidth(3), twips::toPixelsX(width)) << width << " twips";
    }
    // Reading a width, subtracting and setting it again works in exact twips: 1750 - 150 gives
    // 1600, with no rounding through pixels.
    grid.setColWidth(3, 1750);
    grid.setColWidth(3, grid.ColWidth(3) - 150);
    EXPECT_EQ(grid.ColWidth(3), 1600);
}

TEST_F(SearchGrid, AlignmentAppliesToTheDataCellsOfItsColumn) {
    fill(2);
    EXPECT_EQ(grid.ColAlignment(3), 0);
    EXPECT_EQ(horizontalAlignment(shownCell(2, 3)), Qt::AlignLeft);

    const struct {
        int code;
        Qt::Alignment shown;
    } cases[] = {{1, Qt::AlignRight}, {2, Qt::AlignHCenter}, {0, Qt::AlignLeft}};
    // Code 0 comes last so that left is reached from another alignment, not merely found as the
    // starting state. Two rows are checked because the setting belongs to the column.
    for (const auto& c : cases) {
        grid.setColAlignment(3, c.code);
        EXPECT_EQ(grid.ColAlignment(3), c.code);
        EXPECT_EQ(horizontalAlignment(shownCell(1, 3)), c.shown) << "code " << c.code;
        EXPECT_EQ(horizontalAlignment(shownCell(2, 3)), c.shown) << "code " << c.code;
    }

    grid.setColAlignment(0, 2);
    EXPECT_EQ(horizontalAlignment(shownCell(1, 0)), Qt::AlignLeft) << "fixed cells stay left";
}

TEST(GridWithoutFixedColumn, ColumnZeroHoldsDataLikeAnyOther) {
    Grid grid;
    grid.setCols(4);
    grid.setFixedCols(0);
    grid.setRow(0);
    grid.setCol(0);
    grid.setText("Cust. No.");
    // The current column stays 0 when the row changes, so the next text lands in cell (1, 0).
    grid.setRow(1);
    grid.setText("SMIT01");
    grid.setColAlignment(0, 2);

    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), "Cust. No.");
    const QModelIndex cell = grid.model()->index(0, 0);
    EXPECT_EQ(cell.data().toString(), "SMIT01");
    EXPECT_EQ(horizontalAlignment(cell), Qt::AlignHCenter);
    // No click was made: the first data row starts out selected, and without fixed columns column
    // 0 belongs to that selection.
    EXPECT_TRUE(grid.selectionModel()->isSelected(cell));
}

TEST_F(SearchGrid, AClickSelectsTheRowAndMakesTheCellCurrent) {
    showGrid();
    fill(5);
    // setRow moves the current cell but not the selection, so after fill(5) the two differ:
    // selection on row 1, current row 5. The click below brings both to row 3.
    EXPECT_EQ(grid.SelStartRow(), 1) << "a filled grid starts on its first data row";
    EXPECT_EQ(grid.Row(), 5);

    click(3, 2);

    EXPECT_EQ(grid.SelStartRow(), 3);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_TRUE(grid.selectionModel()->isSelected(shownCell(3, 4)));
    EXPECT_FALSE(grid.selectionModel()->isSelected(shownCell(3, 0))) << "fixed cells not selected";
    EXPECT_FALSE(grid.selectionModel()->isSelected(shownCell(1, 1)));

    // What Select does with it.
    grid.setRow(grid.SelStartRow());
    grid.setCol(1);
    EXPECT_EQ(grid.Text(), "r3c1");

    // The fixed column works as a row header.
    click(4, 0);
    EXPECT_EQ(grid.SelStartRow(), 4);
    EXPECT_TRUE(grid.selectionModel()->isSelected(shownCell(4, 1)));
    EXPECT_FALSE(grid.selectionModel()->isSelected(shownCell(3, 1)));
}

TEST_F(SearchGrid, WithoutDataRowsTheSelectionStartIsTheCurrentRow) {
    // Only the captions remain, so the current row falls back to 0 and SelStartRow follows it.
    // Once data rows exist again, the selection starts at row 1.
    grid.setRows(1);
    EXPECT_EQ(grid.SelStartRow(), grid.Row());
    EXPECT_EQ(grid.Row(), 0);

    grid.setRows(3);
    EXPECT_EQ(grid.SelStartRow(), 1);
}

TEST(GridEnabled, ADisabledGridTakesNoFocusAndNoClick) {
    for (bool enabled : {true, false}) {
        QWidget form;
        // Declared after its parent so that it is destroyed first; otherwise the form's destructor
        // would try to delete a child that lives on the stack.
        Grid grid(&form);
        grid.setCols(5);
        grid.resize(twips::toPixelsX(6390), twips::toPixelsY(1590));
        grid.setRows(5);
        // Selection on 1, current row on 2 and click on 3 are three different rows, so a disabled
        // grid that reacted in either respect would show it.
        grid.setRow(2);
        grid.setEnabled(enabled);
        form.show();
        form.activateWindow();
        // hasFocus() is true only in the active window, so being exposed is not enough here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(3, 2).center());

        EXPECT_EQ(grid.SelStartRow(), enabled ? 3 : 1) << "enabled " << enabled;
        EXPECT_EQ(grid.Row(), enabled ? 3 : 2) << "enabled " << enabled;
        EXPECT_EQ(grid.hasFocus(), enabled) << "enabled " << enabled;
    }
}

TEST_F(SearchGrid, FontBoldSwitchesTheWholeGridCaptionsIncluded) {
    grid.setFontBold(true);
    EXPECT_TRUE(grid.FontBold());
    EXPECT_TRUE(grid.horizontalHeader()->font().bold());

    // The caption is written while the grid is bold, which would reveal a bold font stored with
    // the caption once the grid is switched back.
    grid.setRow(0);
    grid.setCol(1);
    grid.setText("Cust. No.");
    grid.setFontBold(false);

    EXPECT_FALSE(grid.FontBold());
    EXPECT_FALSE(grid.horizontalHeader()->font().bold())
        << "the captions keep no font of their own";
}

TEST_F(SearchGrid, OutOfRangeAddressesChangeNothing) {
    fill(2);
    grid.setRow(1);
    grid.setCol(1);

    // With three rows the valid addresses are 0 to 2, so Rows() is the first one past the end.
    // Each call here must be ignored, not clamped: row, column and row count stay as they were.
    grid.setRow(grid.Rows());
    grid.setCol(-1);
    grid.setRows(0);
    grid.setColWidth(9, 1000);

    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Rows(), 3);
    // Reading outside the grid yields an empty text.
    EXPECT_EQ(grid.TextMatrix(7, 1), "");
    EXPECT_EQ(grid.Text(), "r1c1");
}

TEST(GridScrollBars, AVerticalBarShowsOnlyWhenAskedFor) {
    for (Grid::Bars bars : {Grid::Bars::None, Grid::Bars::Vertical}) {
        Grid grid;
        grid.setCols(5);
        grid.setScrollBars(bars);
        grid.resize(twips::toPixelsX(6390), twips::toPixelsY(1590));
        // Far more rows than the height can hold, so a hidden bar is due to the setting and not to
        // everything fitting.
        grid.setRows(50);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        EXPECT_EQ(grid.verticalScrollBar()->isVisible(), bars == Grid::Bars::Vertical);
        EXPECT_FALSE(grid.horizontalScrollBar()->isVisible());
    }
}

TEST(GridLayout, ADisplayGridShowsItsCaptionAndFirstRowInFull) {
    Grid grid;
    grid.setCols(4);
    grid.setFixedCols(0);
    grid.setScrollBars(Grid::Bars::None);
    QFont small("MS Sans Serif");
    small.setPointSizeF(8.25);
    grid.setFont(small);
    grid.resize(twips::toPixelsX(5115), twips::toPixelsY(495));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    EXPECT_EQ(grid.horizontalHeader()->height(), grid.rowHeight(0));
    // QRect::bottom() is the last pixel inside the rectangle, so the lowest value that is fully
    // visible is the height minus one.
    EXPECT_LE(grid.cellRect(1, 0).bottom(), grid.viewport()->height() - 1);
}

// Texts of every length and script stay what was set through refills (which
// reuse the grid's storage), long texts and a change of columns.
TEST_F(SearchGrid, TextsStayAsSetThroughRefillsLongTextsAndNewColumns) {
    const QStringList samples = {"",
                                 "SMIJ01",
                                 QString::fromUtf8("J\xc3\x96RG \xf0\x9f\x98\x80"),
                                 QString(40000, QLatin1Char('x')),
                                 "O'NEIL",
                                 QString(300, QChar(0x4e2d))};
    std::map<std::pair<int, int>, QString> expected;
    for (int refill = 0; refill < 40; ++refill) {
        // Drops all but one data row before each refill, and expected is emptied with it, so the
        // final check covers the last fill alone: 50 + 39 * 7 = 323 rows.
        grid.setRows(2);
        expected.clear();
        const int rows = 50 + refill * 7;
        for (int row = 1; row <= rows; ++row) {
            if (row > 1) {
                grid.setRows(grid.Rows() + 1);
            }
            grid.setRow(row);
            for (int col = 1; col <= 4; ++col) {
                // The refill number shifts the choice, so a cell gets a sample of another length
                // each time round. Row 1, column 1 takes sample 0 in refill 0 and sample 1 in
                // refill 1; the number appended also exposes a text left from an earlier refill.
                const QString text =
                    samples[(row * 5 + col + refill) % samples.size()] + QString::number(refill);
                grid.setCol(col);
                grid.setText(text);
                expected[{row, col}] = text;
            }
        }
    }
    grid.setCols(3);
    grid.setCols(6);
    for (const auto& [cell, text] : expected) {
        // setCols(3) kept columns 0 to 2, so texts from columns 3 and 4 must be gone although
        // those columns exist again.
        const QString wanted = cell.second < 3 ? text : QString();
        ASSERT_EQ(grid.TextMatrix(cell.first, cell.second), wanted)
            << "row " << cell.first << " column " << cell.second;
    }
    EXPECT_EQ(grid.TextMatrix(1, 5), "");
}

// A filled list repaints as a whole; a cell changed after that paint must still
// reach the screen by itself.
TEST_F(SearchGrid, ACellChangedAfterAPaintIsRepaintedByItself) {
    showGrid();
    grid.viewport()->repaint();
    QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
    fill(3);
    // Row 1 was on the screen; rows 2 and 3 came after it, and with them a repaint.
    EXPECT_EQ(changed.count(), 4);
    grid.viewport()->repaint();
    grid.setRow(2);
    grid.setCol(3);
    grid.setText("changed");
    ASSERT_EQ(changed.count(), 5);
    // Entry 4 is the fifth signal, and its first argument is the top left index of the change.
    EXPECT_EQ(changed[4][0].value<QModelIndex>(), shownCell(2, 3));
}

// Plain texts are kept by a shortcut of their own, up to a length: on either side of it
// a text reads back as set, and setting it again is no change.
TEST_F(SearchGrid, PlainTextsOfAnyLengthReadBackAsSet) {
    QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
    grid.setRow(1);
    int col = 1;
    for (const int length : {0, 1, 255, 256, 257, 5000}) {
        const QString text(length, QLatin1Char('x'));
        grid.setCol(col);
        grid.setText(text);
        EXPECT_EQ(grid.TextMatrix(1, col), text) << length;
        // Painted before the signals are counted, because a change made while a repaint is still
        // due may send none, and the count would then prove nothing.
        showGrid();
        grid.viewport()->repaint();
        const int before = changed.count();
        grid.setText(text);
        EXPECT_EQ(changed.count(), before) << length << " characters set again";
        grid.setText(text + QLatin1Char('y'));
        EXPECT_EQ(grid.TextMatrix(1, col), text + QLatin1Char('y')) << length;
        // Runs 1, 2, 3, 4, 1, 2, so lengths 257 and 5000 overwrite the short texts left in columns
        // 1 and 2.
        col = col % 4 + 1;
    }
}

// How fast a fill is belongs to bench_olv; here, that a long fill row by row, as the
// search dialogs make it, keeps every text where it was put.
TEST(GridFill, FortyThousandRowsOneAtATimeHoldTheirTexts) {
    Grid grid;
    grid.setCols(5);
    grid.setScrollBars(Grid::Bars::Vertical);
    grid.resize(twips::toPixelsX(6390), twips::toPixelsY(1590));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    for (int i = 1; i <= 40000; ++i) {
        if (i > 1) {
            grid.setRows(grid.Rows() + 1);
        }
        grid.setRow(i);
        for (int col = 1; col <= 4; ++col) {
            grid.setCol(col);
            // Unique for each cell, as col stays below 10: row 20000, column 3 holds 200003. A
            // text in the wrong place cannot pass for the right one.
            grid.setText(QString::number(i * 10 + col));
        }
    }

    EXPECT_EQ(grid.Rows(), 40001);
    for (const int row : {1, 2, 20000, 39999, 40000}) {
        for (int col = 1; col <= 4; ++col) {
            EXPECT_EQ(grid.TextMatrix(row, col), QString::number(row * 10 + col)) << row << col;
        }
    }
}

}  // namespace
