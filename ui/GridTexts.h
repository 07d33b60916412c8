#pragma once

#include <cstdint>
#include <vector>

#include <QString>

// The texts of a grid's cells, kept compactly so that a list of a million rows
// costs little more than its characters: one buffer of UTF-8 bytes, and for each
// cell where its text lies in it. Texts replaced leave their bytes behind until
// they outweigh the rest; then the buffer is rewritten.
class GridTexts {
public:
    // Cells that stay keep their texts; new cells are empty.
    void resize(int rows, int cols);
    int rows() const { return m_rows; }
    int cols() const { return m_cols; }

    QString text(int row, int col) const;
    // False when the cell already held the text.
    bool setText(int row, int col, const QString& text);

private:
    struct Span {
        std::uint32_t start = 0;
        std::uint32_t length = 0;
    };
    Span& span(int row, int col) {
        return m_cells[std::size_t(row) * std::size_t(m_cols) + std::size_t(col)];
    }
    const Span& span(int row, int col) const {
        return m_cells[std::size_t(row) * std::size_t(m_cols) + std::size_t(col)];
    }
    void compactIfWasteful();

    int m_rows = 0;
    int m_cols = 0;
    std::vector<Span> m_cells;  // row after row
    std::vector<char> m_bytes;
    std::size_t m_unused = 0;  // bytes no cell points at
};
