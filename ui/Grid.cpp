#include "ui/Grid.h"

#include <algorithm>

#include <QDebug>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPalette>

#include "ui/GridModel.h"
#include "ui/Twips.h"

namespace {

// What a grid is before its form's table has set anything.
constexpr int kDesignRows = 2;
constexpr int kDesignCols = 2;
constexpr int kDesignFixed = 1;
constexpr int kDefaultColWidth = 960;  // twips
constexpr int kRowHeight = 225;        // twips: one line of the forms' small font

Qt::ScrollBarPolicy barPolicy(Grid::Bars bars, Grid::Bars wanted) {
    const bool shown = (static_cast<int>(bars) & static_cast<int>(wanted)) != 0;
    return shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
}

}  // namespace

Grid::Grid(QWidget* parent) : QTableView(parent), m_model(new GridModel(this)) {
    setModel(m_model);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);  // Tab leaves the grid for the form's next control
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(0);
    connect(this, &QAbstractItemView::pressed, this, &Grid::takeCell);

    m_model->setGridCols(kDesignCols);
    m_colWidths.assign(kDesignCols, kDefaultColWidth);
    m_model->setGridRows(kDesignRows);
    m_model->setFixed(kDesignFixed, kDesignFixed);
    m_row = kDesignFixed;
    m_col = kDesignFixed;
    matchDisabledLook();
    applyRowHeight();
    afterLayoutChange();
}

int Grid::Rows() const {
    return m_model->gridRows();
}

void Grid::setRows(int rows) {
    if (rows < FixedRows()) {
        warn(QStringLiteral("%1 rows is fewer than the fixed ones").arg(rows));
        return;
    }
    m_model->setGridRows(rows);
    m_row = std::min(m_row, std::max(0, rows - 1));
    selectFirstRowIfNone();
}

int Grid::Cols() const {
    return m_model->gridCols();
}

void Grid::setCols(int cols) {
    if (cols < FixedCols()) {
        warn(QStringLiteral("%1 columns is fewer than the fixed ones").arg(cols));
        return;
    }
    m_model->setGridCols(cols);
    m_colWidths.resize(cols, kDefaultColWidth);
    m_col = std::min(m_col, std::max(0, cols - 1));
    afterLayoutChange();
}

int Grid::FixedRows() const {
    return m_model->fixedRows();
}

void Grid::setFixedRows(int rows) {
    if (rows < 0 || rows > Rows()) {
        warn(QStringLiteral("%1 fixed rows out of range").arg(rows));
        return;
    }
    m_model->setFixed(rows, FixedCols());
    afterLayoutChange();
}

int Grid::FixedCols() const {
    return m_model->fixedCols();
}

void Grid::setFixedCols(int cols) {
    if (cols < 0 || cols > Cols()) {
        warn(QStringLiteral("%1 fixed columns out of range").arg(cols));
        return;
    }
    m_model->setFixed(FixedRows(), cols);
    afterLayoutChange();
}

void Grid::setRow(int row) {
    if (validRow(row)) {
        m_row = row;
    }
}

void Grid::setCol(int col) {
    if (validCol(col)) {
        m_col = col;
    }
}

QString Grid::Text() const {
    return TextMatrix(m_row, m_col);
}

void Grid::setText(const QString& text) {
    if (validRow(m_row) && validCol(m_col)) {
        m_model->setText(m_row, m_col, text);
    }
}

QString Grid::TextMatrix(int row, int col) const {
    if (!validRow(row) || !validCol(col)) {
        return {};
    }
    return m_model->text(row, col);
}

int Grid::ColWidth(int col) const {
    return validCol(col) ? m_colWidths[col] : 0;
}

void Grid::setColWidth(int col, int width) {
    if (!validCol(col)) {
        return;
    }
    if (width < 0) {
        warn(QStringLiteral("negative column width %1").arg(width));
        return;
    }
    m_colWidths[col] = width;
    setColumnWidth(col, twips::toPixelsX(width));
}

int Grid::ColAlignment(int col) const {
    return validCol(col) ? m_model->columnAlignment(col) : 0;
}

void Grid::setColAlignment(int col, int alignment) {
    if (!validCol(col)) {
        return;
    }
    if (alignment < 0 || alignment > 2) {
        warn(QStringLiteral("unknown alignment %1").arg(alignment));
        return;
    }
    m_model->setAlignment(col, alignment);
}

int Grid::SelStartRow() const {
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty()) {
        return m_row;
    }
    int top = selection.first().top();
    for (const QItemSelectionRange& range : selection) {
        top = std::min(top, range.top());
    }
    return m_model->gridRow(top);
}

bool Grid::FontBold() const {
    return font().bold();
}

void Grid::setFontBold(bool bold) {
    QFont boldOrNot = font();
    boldOrNot.setBold(bold);
    setFont(boldOrNot);
}

void Grid::setScrollBars(Bars bars) {
    m_bars = bars;
    setHorizontalScrollBarPolicy(barPolicy(bars, Bars::Horizontal));
    setVerticalScrollBarPolicy(barPolicy(bars, Bars::Vertical));
}

QRect Grid::cellRect(int row, int col) const {
    if (!validRow(row) || !validCol(col) || (m_model->hasCaptionRow() && row == 0)) {
        return {};
    }
    return visualRect(m_model->index(m_model->viewRow(row), col));
}

void Grid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        applyRowHeight();
    } else if (event->type() == QEvent::PaletteChange && !m_matchingPalette) {
        matchDisabledLook();
    }
}

void Grid::paintEvent(QPaintEvent* event) {
    m_model->viewPainting();
    QTableView::paintEvent(event);
}

// Form code that addresses a cell outside the grid is a fault of that code: it is told on
// the console and changes nothing, rather than ending the application.
bool Grid::validRow(int row) const {
    if (row >= 0 && row < Rows()) {
        return true;
    }
    warn(QStringLiteral("row %1 out of range").arg(row));
    return false;
}

bool Grid::validCol(int col) const {
    if (col >= 0 && col < Cols()) {
        return true;
    }
    warn(QStringLiteral("column %1 out of range").arg(col));
    return false;
}

void Grid::warn(const QString& problem) const {
    qWarning().noquote() << QStringLiteral("Grid \"%1\": %2").arg(objectName(), problem);
}

// New columns take the grid's default width in twips, not the view's; a reset model
// drops the selection.
void Grid::afterLayoutChange() {
    horizontalHeader()->setVisible(m_model->hasCaptionRow());
    for (int col = 0; col < Cols(); ++col) {
        setColumnWidth(col, twips::toPixelsX(m_colWidths[col]));
    }
    selectFirstRowIfNone();
}

// A click on a fixed cell, or Ctrl with a click or a key on the selected row, leaves the
// view with nothing selected: the fixed column then selects its row, as a row header
// would; a fixed row gives way to the first data row.
void Grid::takeCell(const QModelIndex& index) {
    m_row = m_model->gridRow(index.row());
    m_col = index.column();
    if (!selectionModel()->hasSelection() && m_row >= FixedRows()) {
        selectGridRow(m_row);
    }
    selectFirstRowIfNone();
}

// The keys move the current cell, and with it the selected row, as a click does.
void Grid::keyPressEvent(QKeyEvent* event) {
    const QPersistentModelIndex before = currentIndex();
    QTableView::keyPressEvent(event);
    if (currentIndex().isValid() && currentIndex() != before) {
        takeCell(currentIndex());
    }
}

// The cursor stays on the data cells: Qt's own moves would take it into the fixed column,
// where nothing can be selected and the highlight would vanish. Home and End go to the
// first and the last row of the list, the page keys by as many rows as it shows whole.
QModelIndex Grid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const int firstRow = m_model->viewRow(FixedRows());
    const int lastRow = m_model->rowCount() - 1;
    if (FixedCols() >= Cols() || firstRow > lastRow) {
        return {};
    }
    const QModelIndex current = currentIndex();
    const int col = std::max(current.column(), FixedCols());
    const int page = std::max(1, viewport()->height() / std::max(1, rowHeight(current.row())));
    QModelIndex moved;
    switch (action) {
        case MoveHome:
            moved = m_model->index(firstRow, col);
            break;
        case MoveEnd:
            moved = m_model->index(lastRow, col);
            break;
        case MovePageDown:
            moved = m_model->index(std::min(current.row() + page, lastRow), col);
            break;
        case MovePageUp:
            moved = m_model->index(std::max(current.row() - page, firstRow), col);
            break;
        default:
            moved = QTableView::moveCursor(action, modifiers);
            break;
    }
    if (!moved.isValid()) {
        return currentIndex();
    }
    return m_model->index(std::clamp(moved.row(), firstRow, lastRow),
                          std::max(moved.column(), FixedCols()));
}

void Grid::selectFirstRowIfNone() {
    if (!selectionModel()->hasSelection() && FixedRows() < Rows()) {
        selectGridRow(FixedRows());
    }
}

// The view's current cell goes with the selected row, so that the keys move on from it.
void Grid::selectGridRow(int row) {
    if (FixedCols() < Cols()) {
        selectionModel()->setCurrentIndex(
            m_model->index(m_model->viewRow(row), FixedCols()),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

void Grid::applyRowHeight() {
    const int height = std::max(twips::toPixelsY(kRowHeight), fontMetrics().height() + 2);
    verticalHeader()->setDefaultSectionSize(height);
    m_model->setCaptionHeight(height);
    updateGeometries();
}

// A display-only (disabled) grid keeps its colours and shows no selection bar.
void Grid::matchDisabledLook() {
    QPalette matched = palette();
    for (QPalette::ColorRole role :
         {QPalette::Base, QPalette::Text, QPalette::Window, QPalette::WindowText, QPalette::Button,
          QPalette::ButtonText}) {
        matched.setColor(QPalette::Disabled, role, matched.color(QPalette::Active, role));
    }
    matched.setColor(QPalette::Disabled, QPalette::Highlight,
                     matched.color(QPalette::Active, QPalette::Base));
    matched.setColor(QPalette::Disabled, QPalette::HighlightedText,
                     matched.color(QPalette::Active, QPalette::Text));
    m_matchingPalette = true;
    setPalette(matched);
    m_matchingPalette = false;
    m_model->setFixedBrush(matched.button());
}
