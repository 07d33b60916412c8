/*
 * Keeps cell texts as UTF-8 and finds them through one Span per cell, row after row. setText
 * releases the old text and stores the new one at the end of the last block or, when it is long,
 * in a QByteArray of its own. After a change, setText and resize check whether enough waste has
 * piled up to copy the live texts into a fresh object. Rows and columns are not range checked, so
 * callers must stay inside the last resize.
 */
#include "ui/GridTexts.h"

#include <cstring>
#include <stdexcept>

GridTexts::Span& GridTexts::span(int row, int col) {
    return m_cells[std::size_t(row) * std::size_t(m_cols) + std::size_t(col)];
}

const GridTexts::Span& GridTexts::span(int row, int col) const {
    return m_cells[std::size_t(row) * std::size_t(m_cols) + std::size_t(col)];
}

void GridTexts::resize(int rows, int cols) {
    const std::size_t cells = std::size_t(rows) * std::size_t(cols);
    // With the same column count no cell changes its index, so rows come or go at the end.
    if (cols == m_cols) {
        for (std::size_t i = cells; i < m_cells.size(); ++i) {
            release(m_cells[i]);
        }
        m_cells.resize(cells);
    } else {
        // Another column count moves cells: going from 2 to 3 columns, cell (1, 0) moves from
        // index 2 to 3. span still counts with the old m_cols, so the sizes are set only after the
        // loop.
        std::deque<Span> reflowed(cells);
        for (int row = 0; row < m_rows; ++row) {
            for (int col = 0; col < m_cols; ++col) {
                if (row < rows && col < cols) {
                    reflowed[std::size_t(row) * std::size_t(cols) + std::size_t(col)] =
                        span(row, col);
                } else {
                    release(span(row, col));
                }
            }
        }
        m_cells = std::move(reflowed);
    }
    m_rows = rows;
    m_cols = cols;
    compactIfWasteful();
}

const char* GridTexts::bytesOf(const Span& s) const {
    if (s.length & kLong) {
        return m_long[s.start].constData();
    }
    return s.length == 0 ? nullptr : m_blocks[s.start / kBlock].get() + s.start % kBlock;
}

QString GridTexts::text(int row, int col) const {
    const Span& s = span(row, col);
    return QString::fromUtf8(bytesOf(s), qsizetype(lengthOf(s)));
}

bool GridTexts::setText(int row, int col, const QString& text) {
    // Most cells are short and plain ASCII, which is its own UTF-8: no conversion to make.
    char ascii[kShort];
    QByteArray converted;
    const char* bytes = ascii;
    std::uint32_t length = std::uint32_t(text.size());
    if (!asciiInto(text, ascii)) {
        converted = text.toUtf8();
        bytes = converted.constData();
        length = std::uint32_t(converted.size());
    }
    Span& s = span(row, col);
    // An empty cell has no bytes and bytesOf gives null, so memcmp runs only for lengths above 0.
    if (lengthOf(s) == length && (length == 0 || std::memcmp(bytesOf(s), bytes, length) == 0)) {
        return false;
    }
    release(s);
    s = store(bytes, length);
    // This may replace all the cells, so s must not be used after it.
    compactIfWasteful();
    return true;
}

bool GridTexts::asciiInto(const QString& text, char* out) {
    if (text.size() > qsizetype(kShort)) {
        return false;
    }
    const QChar* units = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (units[i].unicode() >= 0x80) {
            return false;
        }
        out[i] = char(units[i].unicode());
    }
    return true;
}

GridTexts::Span GridTexts::store(const char* bytes, std::uint32_t length) {
    if (length == 0) {
        return {};
    }
    if (length > kBlock / 4) {
        m_long.emplace_back(bytes, qsizetype(length));
        return {std::uint32_t(m_long.size() - 1), length | kLong};
    }
    // m_used starts at kBlock, so the first text opens the first block. No text crosses blocks:
    // with 65000 bytes used, 600 more make 65600, above 65536, so the text starts a new block at
    // offset 0.
    if (m_used + length > kBlock) {
        if (m_blocks.size() >= (std::size_t(1) << 32) / kBlock) {
            throw std::length_error("the grid holds more text than it can address");
        }
        m_blocks.push_back(std::make_unique<char[]>(kBlock));
        m_used = 0;
    }
    const std::uint32_t start = std::uint32_t(m_blocks.size() - 1) * kBlock + m_used;
    std::memcpy(m_blocks.back().get() + m_used, bytes, length);
    m_used += length;
    m_stored += length;
    return {start, length};
}

void GridTexts::release(const Span& s) {
    // A long text's memory goes at once, but its slot stays, since other spans hold indexes into
    // m_long.
    if (s.length & kLong) {
        m_long[s.start] = QByteArray();
        ++m_longReleased;
    } else {
        m_unused += s.length;
    }
}

// A grid refilled again and again would otherwise grow without end.
void GridTexts::compactIfWasteful() {
    // With 131072 bytes stored, 65536 unused ones are enough; waste below one block is left alone.
    const bool blocksWasted = m_unused >= kBlock && m_unused * 2 >= m_stored;
    const bool longWasted = m_longReleased >= 16 && m_longReleased * 2 >= m_long.size();
    if (!blocksWasted && !longWasted) {
        return;
    }
    GridTexts fresh;
    fresh.m_rows = m_rows;
    fresh.m_cols = m_cols;
    fresh.m_cells.resize(m_cells.size());
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        fresh.m_cells[i] = fresh.store(bytesOf(m_cells[i]), lengthOf(m_cells[i]));
    }
    *this = std::move(fresh);
}
