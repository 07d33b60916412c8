#pragma once

#include <vector>

#include <QString>
#include <QStringList>

class QPrinter;
class QTextDocument;

// A document the program prints, such as a pick list or a receipt: a title, then blocks
// in the order they are added: labelled fields, a table of lines with a caption row,
// totals set to the right, notes. The forms compose it from what they show; this draws
// it the same way on a printer's pages, in a PDF file and in the preview. Texts are drawn
// as they stand, never read as markup.
class PrintedDocument {
public:
    enum class Align { Left, Centre, Right };
    struct Column {
        QString caption;
        Align align = Align::Left;
    };

    // fileName: what a file printed from it is called, without a suffix; the title when
    // empty.
    explicit PrintedDocument(QString title, QString fileName = {});

    const QString& title() const { return title_; }
    const QString& fileName() const { return fileName_; }

    // A label and its value; a value of several lines keeps its line breaks.
    void addField(const QString& label, const QString& value);
    // Starts a table with these columns; the rows that follow go into it.
    void addTable(std::vector<Column> columns);
    // One row of the last table, a cell for each column (missing cells stay empty).
    void addRow(const QStringList& cells);
    void addTotal(const QString& label, const QString& value);
    void addNote(const QString& text);

    // Draws the document on the printer's pages; the caption row repeats on each page.
    void print(QPrinter& printer) const;

private:
    struct Block {
        enum class Kind { Fields, Table, Totals, Note } kind;
        std::vector<Column> columns;  // of a table
        std::vector<QStringList> rows;
    };

    Block& lastBlock(Block::Kind kind);
    void layOut(QTextDocument& document) const;

    QString title_;
    QString fileName_;
    std::vector<Block> blocks_;
};
