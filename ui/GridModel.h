#pragma once

#include <vector>

#include <QAbstractTableModel>
#include <QBrush>
#include <QString>

#include "ui/GridTexts.h"

// The texts of a Grid, every cell addressed by its grid row and column. The view sees the
// first fixed row as its column header, so the captions stay in place while the rows
// scroll; every other row, fixed or not, is a row of the view.
class GridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit GridModel(QObject* parent = nullptr);

    int gridRows() const { return m_rows; }
    int gridCols() const { return m_cols; }
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }

    // Callers keep fixedRows <= rows and fixedCols <= cols.
    void setGridRows(int rows);
    void setGridCols(int cols);
    void setFixed(int rows, int cols);

    QString text(int row, int col) const;
    void setText(int row, int col, const QString& text);
    int columnAlignment(int col) const { return m_alignments[col]; }
    void setAlignment(int col, int alignment);
    void setFixedBrush(const QBrush& brush);
    void setCaptionHeight(int pixels);

    // The view calls this as it starts to paint. Until then, after rows came or went
    // (which repaints all of it), a changed cell needs no notice of its own: a long
    // list filled row by row then costs one repaint, not one notice per cell.
    void viewPainting() { m_repaintPending = false; }

    bool isFixed(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }
    bool hasCaptionRow() const { return m_fixedRows > 0; }
    int gridRow(int viewRow) const { return viewRow + captionRows(); }
    int viewRow(int gridRow) const { return gridRow - captionRows(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    int captionRows() const { return hasCaptionRow() ? 1 : 0; }
    Qt::Alignment alignment(int row, int col) const;

    int m_rows = 0;
    int m_cols = 0;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    GridTexts m_texts;
    std::vector<int> m_alignments;  // 0 left, 1 right, 2 centre
    QBrush m_fixedBrush;
    int m_captionHeight = 0;
    bool m_repaintPending = true;  // a view paints all of it the first time
};
