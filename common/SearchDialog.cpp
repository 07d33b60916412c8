/*
 * Builds LIKE conditions from typed text and runs the search that a derived dialog describes
 * through setup, listing and criteria. MyLoad saves the data control's state in beforeSearch_,
 * runs the query and fills the grid, or reports and unloads. putDataBack uses that saved state, so
 * it restores nothing unless MyLoad ran first.
 */
#include "common/SearchDialog.h"

#include <algorithm>
#include <utility>

#include "common/EngineFailure.h"
#include "data/DbError.h"
#include "data/Jet.h"
#include "data/LikePattern.h"
#include "data/Recordset.h"
#include "ui/Services.h"

namespace {

const QString kSearchFailure = QStringLiteral("Search Failure");

bool isWellFormed(const QString& pattern) {
    try {
        LikePattern{pattern};
        return true;
    } catch (const DbError&) {
        return false;
    }
}

}  // namespace

SearchCriteria::SearchCriteria(QString whenNone) : whenNone_(std::move(whenNone)) {}

SearchCriteria& SearchCriteria::contains(const char* field, const QString& text) {
    const QString pattern =
        text.isEmpty() ? QStringLiteral("*") : QLatin1Char('*') + text + QLatin1Char('*');
    // Both arguments go in at one pass, so a typed "%1" stays text. "smi" gives the pattern *smi*.
    parts_ << QStringLiteral("[%1] LIKE %2").arg(QLatin1String(field), quoteText(pattern));
    patterns_ << pattern;
    return *this;
}

SearchCriteria& SearchCriteria::containsTyped(const char* field, const QString& text) {
    return text.isEmpty() ? *this : contains(field, text);
}

QString SearchCriteria::condition() const {
    return parts_.isEmpty() ? whenNone_ : parts_.join(QLatin1String(" AND "));
}

bool SearchCriteria::canMatch() const {
    // True without patterns, so a search with no criteria still runs.
    return std::all_of(patterns_.begin(), patterns_.end(), isWellFormed);
}

QString SearchDialog::GetQueryString() {
    return criteria().condition();
}

void SearchDialog::MyLoad() {
    setup();
    const Listing list = listing();
    const SearchCriteria typed = criteria();
    std::int64_t count = 0;
    // A search again while the list is up keeps what came before the first.
    if (!holdsTheList(list.through)) {
        // Must come before the query, which replaces the control's source and records; the shared
        // pointer keeps the old recordset alive meanwhile.
        beforeSearch_ =
            HeldData{&list.through, list.through.RecordSource, list.through.recordset()};
    }
    try {
        // A malformed pattern skips the query and leaves count at 0, so the clerk gets the noMatch
        // warning, not an engine error.
        if (typed.canMatch()) {
            count = queryMatches(list.through, list.select, typed.condition(), SearchData);
        }
        if (count > 0) {
            fillRows(*search_grid, *SearchData.recordset(), count, list.columns);
        }
    } catch (const DbError& error) {
        // The file could not be read: that is not the same as no record matching.
        services().MsgBox(engineFailureText(list.notSearched, error), MB_ICONERROR, kSearchFailure);
        Unload();
        return;
    }
    if (count < 1) {
        services().MsgBox(list.noMatch, MB_ICONWARNING, kSearchFailure);
        Unload();
        return;
    }
    narrowForScrollBar(*search_grid, list.narrowedColumn, count);
    listed();
}

void SearchDialog::listed() {}

void SearchDialog::pb_cancel_Click() {
    Unload();
}

bool SearchDialog::findListed(Recordset& records, const QString& field, const QString& key,
                              const QString& gone) {
    records.FindFirst(fieldIsExactly(field, key));
    if (records.NoMatch()) {
        services().MsgBox(gone, MB_ICONWARNING, Caption());
        return false;
    }
    return true;
}

void SearchDialog::putDataBack() {
    // A control that had no recordset before the search is left as it is.
    if (beforeSearch_ && beforeSearch_->records && holdsTheList(*beforeSearch_->control)) {
        beforeSearch_->control->RecordSource = beforeSearch_->source;
        beforeSearch_->control->setRecordset(beforeSearch_->records);
    }
    // Dropped even when nothing was restored, so a second call does nothing.
    beforeSearch_.reset();
}

bool SearchDialog::holdsTheList(const DataControl& data) const {
    // Two null recordsets would compare equal, hence the test in the middle.
    return beforeSearch_ && data.recordset() && data.recordset() == SearchData.recordset();
}
