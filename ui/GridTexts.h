#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>

// The texts of a grid's cells, kept compactly so that a list of a million rows
// costs little more than its characters: UTF-8 bytes in blocks that never move,
// and for each cell where its text lies. Nothing is copied as the grid grows, so
// its peak memory stays close to what it holds. Texts replaced leave their bytes
// behind until they outweigh the rest; then the blocks are written anew.
class GridTexts {
public:
    // Cells that stay keep their texts; new cells are empty.
    void resize(int rows, int cols);

    QString text(int row, int col) const;
    // False when the cell already held the text.
    bool setText(int row, int col, const QString& text);

private:
    struct Span {
        std::uint32_t start = 0;   // block * kBlock + offset; for a long text, its index
        std::uint32_t length = 0;  // kLong set for a text kept by itself
    };
    static constexpr std::uint32_t kBlock = 64 * 1024;
    static constexpr std::size_t kShort = 256;
    static constexpr std::uint32_t kLong = 0x80000000u;

    Span& span(int row, int col);
    const Span& span(int row, int col) const;
    const char* bytesOf(const Span& s) const;
    static std::uint32_t lengthOf(const Span& s) { return s.length & ~kLong; }
    Span store(const char* bytes, std::uint32_t length);
    // A text of up to kShort ASCII characters into out, as bytes; false for any other.
    static bool asciiInto(const QString& text, char* out);
    void release(const Span& s);
    void compactIfWasteful();

    int m_rows = 0;
    int m_cols = 0;
    std::deque<Span> m_cells;  // row after row
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::uint32_t m_used = kBlock;  // bytes used in the last block
    std::deque<QByteArray> m_long;  // long texts, each by itself
    std::size_t m_longReleased = 0;
    std::size_t m_stored = 0;  // bytes in blocks that cells point at, or did
    std::size_t m_unused = 0;  // of those, the ones no cell points at any more
};
