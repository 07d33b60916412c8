/*
 * Collects the parts of a document as a list of blocks and turns them into a QTextDocument for
 * printing. Fields, table rows and totals join the last block when it is of their kind, while a
 * new table or a note starts a block of its own. layOut walks the blocks in the order they were
 * added, below the title, and writes them as tables or paragraphs. print lays the document out
 * anew on every call and leaves the blocks as they are.
 */
#include "ui/PrintedDocument.h"

#include <QFont>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace {

constexpr int kBodyPoints = 10;
constexpr int kTitlePoints = 16;

Qt::Alignment alignmentOf(PrintedDocument::Align align) {
    switch (align) {
        case PrintedDocument::Align::Centre:
            return Qt::AlignHCenter;
        case PrintedDocument::Align::Right:
            return Qt::AlignRight;
        case PrintedDocument::Align::Left:
            break;
    }
    return Qt::AlignLeft;
}

QTextCharFormat characters(bool bold, int points = kBodyPoints) {
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontPointSize(points);
    return format;
}

// Line breaks of the text become lines of the cell; nothing in it is markup.
void writeCell(QTextTable& table, int row, int col, const QString& text, bool bold,
               Qt::Alignment align = Qt::AlignLeft) {
    QTextCursor cursor = table.cellAt(row, col).firstCursorPosition();
    QTextBlockFormat block = cursor.blockFormat();
    // Set before the text goes in, because the blocks that line breaks create take over the format
    // of the current one.
    block.setAlignment(align);
    cursor.setBlockFormat(block);
    cursor.insertText(text, characters(bold));
}

QTextTableFormat plainTable() {
    QTextTableFormat format;
    format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setBottomMargin(12);
    return format;
}

}  // namespace

// An empty file name falls back to title_, since title itself has been moved from by then; title_
// must therefore be declared before fileName_.
PrintedDocument::PrintedDocument(QString title, QString fileName)
    : title_(std::move(title)), fileName_(fileName.isEmpty() ? title_ : std::move(fileName)) {}

// Field, field, note, field gives three blocks, the first with two rows, so fields parted by a
// note print as two tables.
PrintedDocument::Block& PrintedDocument::lastBlock(Block::Kind kind) {
    if (blocks_.empty() || blocks_.back().kind != kind) {
        blocks_.push_back(Block{kind, {}, {}});
    }
    return blocks_.back();
}

void PrintedDocument::addField(const QString& label, const QString& value) {
    lastBlock(Block::Kind::Fields).rows.push_back({label, value});
}

void PrintedDocument::addTable(std::vector<Column> columns) {
    // Pushed without lastBlock, so that two tables in a row stay apart, each with its own columns.
    blocks_.push_back(Block{Block::Kind::Table, std::move(columns), {}});
}

void PrintedDocument::addRow(const QStringList& cells) {
    // Needs addTable or another addRow just before it: after a block of another kind, lastBlock
    // opens a table without columns, and layOut prints none of its rows.
    lastBlock(Block::Kind::Table).rows.push_back(cells);
}

void PrintedDocument::addTotal(const QString& label, const QString& value) {
    lastBlock(Block::Kind::Totals).rows.push_back({label, value});
}

void PrintedDocument::addNote(const QString& text) {
    blocks_.push_back(Block{Block::Kind::Note, {}, {{text}}});
}

void PrintedDocument::layOut(QTextDocument& document) const {
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(kBodyPoints);
    document.setDefaultFont(font);
    QTextCursor cursor(&document);
    QTextBlockFormat titleBlock;
    titleBlock.setBottomMargin(12);
    cursor.setBlockFormat(titleBlock);
    cursor.insertText(title_, characters(true, kTitlePoints));

    for (const Block& block : blocks_) {
        // insertTable leaves the cursor in the table's first cell; without this move the next
        // block would land inside that table.
        cursor.movePosition(QTextCursor::End);
        switch (block.kind) {
            case Block::Kind::Fields:
            case Block::Kind::Totals: {
                const bool totals = block.kind == Block::Kind::Totals;
                QTextTableFormat format = plainTable();
                if (totals) {
                    // Set against the right edge of the lines above, labels beside values.
                    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
                    format.setColumnWidthConstraints(
                        {QTextLength(QTextLength::PercentageLength, 80),
                         QTextLength(QTextLength::PercentageLength, 20)});
                }
                const Qt::Alignment align = totals ? Qt::AlignRight : Qt::AlignLeft;
                // Blocks of these two kinds get a row as soon as they are made, so the table has
                // at least one.
                QTextTable* table =
                    cursor.insertTable(static_cast<int>(block.rows.size()), 2, format);
                for (int row = 0; row < table->rows(); ++row) {
                    const QStringList& pair = block.rows[static_cast<std::size_t>(row)];
                    writeCell(*table, row, 0, pair.value(0), true, align);
                    writeCell(*table, row, 1, pair.value(1), false, align);
                }
                break;
            }
            case Block::Kind::Table: {
                const int cols = static_cast<int>(block.columns.size());
                // insertTable returns null when asked for no columns, and the code below uses its
                // result.
                if (cols == 0) {
                    break;
                }
                QTextTableFormat format = plainTable();
                format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                format.setBorder(1);
                format.setBorderBrush(Qt::black);
                format.setBorderCollapse(true);
                format.setCellPadding(4);
                // Qt repeats header rows at the top of each page the table runs on to.
                format.setHeaderRowCount(1);
                format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
                // One row more than the data, for the captions: 3 rows make a table of 4, whose
                // row 1 shows rows[0].
                QTextTable* table =
                    cursor.insertTable(static_cast<int>(block.rows.size()) + 1, cols, format);
                for (int col = 0; col < cols; ++col) {
                    const Column& column = block.columns[static_cast<std::size_t>(col)];
                    const Qt::Alignment align = alignmentOf(column.align);
                    writeCell(*table, 0, col, column.caption, true, align);
                    for (int row = 1; row < table->rows(); ++row) {
                        // value gives an empty string past the end of the list, so a short row
                        // leaves its last cells blank; cells beyond the last column are not
                        // printed.
                        writeCell(*table, row, col,
                                  block.rows[static_cast<std::size_t>(row - 1)].value(col), false,
                                  align);
                    }
                }
                break;
            }
            case Block::Kind::Note:
                // Without a new block, a note straight after the title would run on in the title's
                // line. The format passed with the text keeps it from taking on the title's bold
                // 16 points.
                cursor.insertBlock();
                cursor.insertText(block.rows.front().value(0), characters(false));
                break;
        }
    }
}

void PrintedDocument::print(QPrinter& printer) const {
    QTextDocument document;
    layOut(document);
    document.print(&printer);
}
