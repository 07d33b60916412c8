#include "ui/GridTexts.h"

#include <cstring>
#include <stdexcept>

void GridTexts::resize(int rows, int cols) {
    if (cols == m_cols) {
        for (std::size_t i = std::size_t(rows) * std::size_t(cols); i < m_cells.size(); ++i) {
            m_unused += m_cells[i].length;
        }
        m_cells.resize(std::size_t(rows) * std::size_t(cols));
    } else {
        std::vector<Span> cells(std::size_t(rows) * std::size_t(cols));
        for (int row = 0; row < m_rows; ++row) {
            for (int col = 0; col < m_cols; ++col) {
                if (row < rows && col < cols) {
                    cells[std::size_t(row) * std::size_t(cols) + std::size_t(col)] = span(row, col);
                } else {
                    m_unused += span(row, col).length;
                }
            }
        }
        m_cells = std::move(cells);
    }
    m_rows = rows;
    m_cols = cols;
    compactIfWasteful();
}

QString GridTexts::text(int row, int col) const {
    const Span& s = span(row, col);
    return QString::fromUtf8(m_bytes.data() + s.start, qsizetype(s.length));
}

bool GridTexts::setText(int row, int col, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    Span& s = span(row, col);
    if (s.length == std::size_t(utf8.size()) &&
        std::memcmp(m_bytes.data() + s.start, utf8.constData(), s.length) == 0) {
        return false;
    }
    if (m_bytes.size() + std::size_t(utf8.size()) > UINT32_MAX) {
        throw std::length_error("the grid holds more text than it can address");
    }
    m_unused += s.length;
    s.start = std::uint32_t(m_bytes.size());
    s.length = std::uint32_t(utf8.size());
    m_bytes.insert(m_bytes.end(), utf8.begin(), utf8.end());
    compactIfWasteful();
    return true;
}

// A grid refilled again and again would otherwise grow without end.
void GridTexts::compactIfWasteful() {
    if (m_unused < 4096 || m_unused * 2 < m_bytes.size()) {
        return;
    }
    std::vector<char> bytes;
    bytes.reserve(m_bytes.size() - m_unused);
    for (Span& s : m_cells) {
        const std::size_t start = bytes.size();
        bytes.insert(bytes.end(), m_bytes.begin() + s.start, m_bytes.begin() + s.start + s.length);
        s.start = std::uint32_t(start);
    }
    m_bytes = std::move(bytes);
    m_unused = 0;
}
