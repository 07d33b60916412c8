/*
 * Presents the grid's texts to the Qt view and translates between grid rows and view rows. With a
 * caption row, grid row 0 is served through headerData() and is missing from rowCount(), so the
 * view's rows start below it. Changes of shape are wrapped in Qt's begin and end calls and set
 * m_repaintPending, which spares the cell signals while a form fills the grid. Arguments are not
 * range-checked here; Grid does that before it calls.
 */
#include "ui/GridModel.h"

#include <algorithm>

#include <QSize>

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridModel::setGridRows(int rows) {
    if (rows == m_rows) {
        return;
    }
    // The range is in view rows. With a caption row, going from 2 to 5 grid rows gives first = 1
    // and last = 3, three new rows after the one shown; going from 5 to 2 removes the same range.
    const int first = viewRow(std::min(rows, m_rows));
    const int last = viewRow(std::max(rows, m_rows)) - 1;
    const bool growing = rows > m_rows;
    if (growing) {
        beginInsertRows({}, first, last);
    } else {
        beginRemoveRows({}, first, last);
    }
    // Forms grow a grid one row at a time; resize keeps that amortised constant.
    m_texts.resize(rows, m_cols);
    m_rows = rows;
    // Uses the stored flag because m_rows has already changed, and the end call must match the
    // begin call.
    if (growing) {
        endInsertRows();
    } else {
        endRemoveRows();
    }
    m_repaintPending = true;
}

void GridModel::setGridCols(int cols) {
    if (cols == m_cols) {
        return;
    }
    // A reset makes the view drop its selection and current cell, so Grid selects a row again
    // afterwards.
    beginResetModel();
    m_texts.resize(m_rows, cols);
    m_cols = cols;
    m_alignments.resize(cols, 0);
    endResetModel();
    m_repaintPending = true;
}

// Changing the fixed rows can move row 0 between the table and the header, which shifts the other
// view rows; hence a full reset.
void GridModel::setFixed(int rows, int cols) {
    if (rows == m_fixedRows && cols == m_fixedCols) {
        return;
    }
    beginResetModel();
    m_fixedRows = rows;
    m_fixedCols = cols;
    endResetModel();
    m_repaintPending = true;
}

QString GridModel::text(int row, int col) const {
    return m_texts.text(row, col);
}

void GridModel::setText(int row, int col, const QString& text) {
    if (!m_texts.setText(row, col, text)) {
        return;
    }
    // The caption row has no model index, so its change is told through the header signal, even
    // while a repaint is pending.
    if (hasCaptionRow() && row == 0) {
        emit headerDataChanged(Qt::Horizontal, col, col);
    } else if (!m_repaintPending) {
        const QModelIndex changed = index(viewRow(row), col);
        emit dataChanged(changed, changed, {Qt::DisplayRole});
    }
}

void GridModel::setAlignment(int col, int alignment) {
    if (m_alignments[col] == alignment) {
        return;
    }
    m_alignments[col] = alignment;
    // Without data rows the last index would be row -1, which is invalid.
    if (rowCount() > 0) {
        emit dataChanged(index(0, col), index(rowCount() - 1, col), {Qt::TextAlignmentRole});
    }
}

void GridModel::setFixedBrush(const QBrush& brush) {
    m_fixedBrush = brush;
    if (rowCount() > 0 && m_cols > 0) {
        // The signal spans the whole table, though only fixed cells answer with the brush.
        emit dataChanged(index(0, 0), index(rowCount() - 1, m_cols - 1), {Qt::BackgroundRole});
    }
}

void GridModel::setCaptionHeight(int pixels) {
    m_captionHeight = pixels;
    if (m_cols > 0) {
        emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
    }
}

int GridModel::rowCount(const QModelIndex& parent) const {
    // Cells have no children; a flat table must answer 0 for a valid parent.
    return parent.isValid() ? 0 : m_rows - captionRows();
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_cols;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const int row = gridRow(index.row());
    const int col = index.column();
    switch (role) {
        case Qt::DisplayRole:
            return text(row, col);
        case Qt::TextAlignmentRole:
            return static_cast<int>(alignment(row, col));
        case Qt::BackgroundRole:
            return isFixed(row, col) ? QVariant(m_fixedBrush) : QVariant();
        default:
            return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    if (isFixed(gridRow(index.row()), index.column())) {
        // Enabled but not selectable: a click still reaches Grid::takeCell(), which then chooses
        // the row to select.
        return Qt::ItemIsEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || !hasCaptionRow() || section < 0 || section >= m_cols) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return text(0, section);
        case Qt::TextAlignmentRole:
            return static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::SizeHintRole:
            // The caption row is as high as the data rows, not as the style's header.
            return QSize(0, m_captionHeight);
        default:
            return {};
    }
}

// Fixed cells are tested first, so the column's setting never reaches them. With one fixed row and
// column and alignment 1 on column 1, cell (3, 1) is right-aligned while (3, 0) stays left.
Qt::Alignment GridModel::alignment(int row, int col) const {
    if (isFixed(row, col)) {
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
    switch (m_alignments[col]) {
        case 1:
            return Qt::AlignRight | Qt::AlignVCenter;
        case 2:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
