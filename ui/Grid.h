#pragma once

#include <vector>

#include <QRect>
#include <QString>
#include <QTableView>

class GridModel;

// The grid control of the forms: a table of texts addressed through a current cell (Row,
// Col, Text), fixed rows and columns drawn as headers, row 0 carrying the captions, and
// column widths kept in twips. Filling it one row at a time stays cheap for long lists.
class Grid : public QTableView {
    Q_OBJECT

public:
    enum class Bars { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

    explicit Grid(QWidget* parent = nullptr);

    int Rows() const;
    void setRows(int rows);
    int Cols() const;
    void setCols(int cols);
    int FixedRows() const;
    void setFixedRows(int rows);
    int FixedCols() const;
    void setFixedCols(int cols);

    // The current cell may be any cell, fixed ones included; a click on a cell makes it
    // current.
    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    QString Text() const;
    void setText(const QString& text);
    QString TextMatrix(int row, int col) const;

    // In twips; reads back exactly what was set.
    int ColWidth(int col) const;
    void setColWidth(int col, int width);
    // 0 left, 1 right, 2 centre; fixed cells stay left.
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);

    // The first selected row. A grid with a row below its fixed rows always has one
    // selected, the first such row until the clerk picks another with a click or the
    // arrow, page, Home and End keys; a grid without such a row answers its current Row.
    int SelStartRow() const;

    bool FontBold() const;
    void setFontBold(bool bold);
    Bars ScrollBars() const { return m_bars; }
    void setScrollBars(Bars bars);

    // Where a cell below the caption row is drawn, in the viewport's coordinates; empty
    // for the caption row.
    QRect cellRect(int row, int col) const;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    bool validRow(int row) const;
    bool validCol(int col) const;
    void warn(const QString& problem) const;
    void afterLayoutChange();
    void takeCell(const QModelIndex& index);
    void selectFirstRowIfNone();
    void selectGridRow(int row);
    void applyRowHeight();
    void matchDisabledLook();

    GridModel* m_model;
    std::vector<int> m_colWidths;  // twips, as set
    int m_row = 0;
    int m_col = 0;
    Bars m_bars = Bars::Both;
    bool m_matchingPalette = false;
};
