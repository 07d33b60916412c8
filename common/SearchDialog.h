#pragma once

#include <memory>
#include <optional>

#include <QString>
#include <QStringList>

#include "common/GridFill.h"
#include "data/DataControl.h"
#include "ui/Form.h"

class Button;
class Grid;
class Recordset;

// The condition of a search: each field contains what the clerk typed, whose own
// wildcards keep their meaning.
class SearchCriteria {
public:
    // whenNone: the condition without a criterion, one that every record meets.
    explicit SearchCriteria(QString whenNone);

    // The field contains the text; an empty text allows any value.
    SearchCriteria& contains(const char* field, const QString& text);
    // The same, when the clerk typed anything: an empty text adds no criterion.
    SearchCriteria& containsTyped(const char* field, const QString& text);

    // The criteria joined with AND, in the order they were given.
    QString condition() const;
    // False when a typed pattern is malformed (an unclosed "["): it matches no record,
    // where the engine would refuse the whole query.
    bool canMatch() const;

private:
    QString whenNone_;
    QStringList parts_;
    QStringList patterns_;
};

// What every search dialog shares. MyLoad lays out the grid (setup), queries a data
// control of the main window with the condition of GetQueryString, shares its recordset
// with SearchData, lists one record a grid row and narrows a column of a long list. With
// no match it says so under "Search Failure" and unloads; so it does, in the clerk's
// words, when the engine fails.
class SearchDialog : public Form {
    Q_OBJECT
public:
    Grid* search_grid = nullptr;
    DataControl SearchData;
    Button* pb_select = nullptr;
    Button* pb_cancel = nullptr;

    // Captions, widths and alignments of the grid.
    virtual void setup() = 0;
    // The condition from the owner form's fields.
    QString GetQueryString();
    // Lists the matching records, or reports that there are none and unloads.
    void MyLoad();

    // Writes the chosen row back into the owner form.
    virtual void pb_select_Click() = 0;
    // Unloads; the dialog's Unload handler brings the owner form back.
    void pb_cancel_Click();

protected:
    // What the dialog lists, and how.
    struct Listing {
        DataControl& through;  // the main window's data control the query runs through
        QString select;        // the query, %1 standing for the condition
        GridColumns columns;   // the field each grid column shows
        int narrowedColumn;    // the column that makes room for a long list's scroll bar
        QString noMatch;       // the warning when no record matches
        QString notSearched;   // what the clerk is told failed when the engine fails
    };
    virtual Listing listing() = 0;
    // What the clerk typed into the owner form.
    virtual SearchCriteria criteria() = 0;
    // Runs once the list is filled.
    virtual void listed();

    // Makes current the first of the records whose field holds exactly the key the clerk
    // chose in the list. When none does (another program removed it since, or its key
    // does not read back as it is stored) the clerk is told, in gone, that it is no
    // longer on file, and false comes back: nothing may be taken for it.
    bool findListed(Recordset& records, const QString& field, const QString& key,
                    const QString& gone);
    // Gives the data control the search ran through what it held before the search, while
    // it still holds the list: a search that ends without a choice leaves the data as the
    // other forms need it. A choice or another form that has moved it since keeps it.
    void putDataBack();

private:
    // What the data control held before the dialog listed into it.
    struct HeldData {
        DataControl* control;
        QString source;
        std::shared_ptr<Recordset> records;
    };
    std::optional<HeldData> beforeSearch_;

    bool holdsTheList(const DataControl& data) const;
};
