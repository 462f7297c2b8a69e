/*
 * Filters the locations list by a search text and a category filter, and keeps a count of the
 * countries among the rows it shows. setSearch, setFilter and clear all go through _apply, which
 * filters again only when the trimmed, lowercased query or the category really changes. The
 * per-country tally in _countries is updated row by row on inserts and removals, and rebuilt on
 * resets, layout changes and country-code edits. countsChanged announces it, but is held back
 * while _apply filters, so one filter change emits it once.
 */
#include "endpoint_filter_model.h"

#include "endpoint_model.h"
#include "location_row_texts.h"
#include "locations_texts.h"

namespace vell {

namespace {

// The category a filter keeps, or an empty text for every category.
QString categoryOf(const QString& filter) {
    // Matches the filter against each label in kFilters; a label with no category, or a text
    // matching no label, keeps every category.
    for (const locations_texts::Filter& f : locations_texts::kFilters)
        if (filter == QString::fromUtf8(f.label))
            return f.category ? QString::fromUtf8(f.category) : QString();
    return {};
}

} // namespace

EndpointFilterModel::EndpointFilterModel(QObject* parent)
    : QSortFilterProxyModel(parent), _filter(LocationsTexts::defaultFilter()) {
    // A row is filtered again when its search text changes, which a new category changes too.
    setFilterRole(EndpointModel::SearchTextRole);
    // The counts follow every change of the rows, whatever caused it.
    connect(this, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                // Inserted rows already show in the proxy, so their country codes can be read here
                // and added.
                _countRows(first, last, 1);
                _announce();
            });
    // Rows about to go still hold their data; the count drops once they are gone.
    connect(this, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { _countRows(first, last, -1); });
    connect(this, &QAbstractItemModel::rowsRemoved, this, &EndpointFilterModel::_announce);
    // After a reset or a reordering the changed rows are not known, so the tally is rebuilt from
    // scratch.
    connect(this, &QAbstractItemModel::modelReset, this, &EndpointFilterModel::_recount);
    connect(this, &QAbstractItemModel::layoutChanged, this, &EndpointFilterModel::_recount);
    connect(this, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                // An empty role list means any role may have changed, so that case recounts too.
                if (roles.isEmpty() || roles.contains(EndpointModel::CountryCodeRole)) _recount();
            });
}

void EndpointFilterModel::setSearch(const QString& search) {
    _apply(search, _filter);
}

void EndpointFilterModel::setFilter(const QString& filter) {
    _apply(_search, filter);
}

void EndpointFilterModel::clear() {
    _apply(QString(), LocationsTexts::defaultFilter());
}

void EndpointFilterModel::_apply(const QString& search, const QString& filter) {
    const bool searchMoved = search != _search;
    const bool filterMoved = filter != _filter;
    // Setting the same values again emits nothing.
    if (!searchMoved && !filterMoved) return;
    _search = search;
    _filter = filter;
    const QString query = search.trimmed().toLower();
    const QString category = categoryOf(filter);
    // E.g. a search changing from "Japan" to " japan " moves _search, so searchChanged is emitted,
    // but the query stays "japan" and the rows are not filtered again.
    if (query != _query || category != _category) {
        _query = query;
        _category = category;
        // _applying stops the row signals raised by invalidateFilter from each emitting
        // countsChanged; a single one follows it.
        _applying = true;
        invalidateFilter();
        _applying = false;
        emit countsChanged();
    }
    if (searchMoved) emit searchChanged();
    if (filterMoved) emit filterChanged();
}

bool EndpointFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const QModelIndex row = sourceModel()->index(sourceRow, 0, sourceParent);
    // The category is checked first; the query must then appear in the row's search text as a
    // case-sensitive substring.
    if (!_category.isEmpty() && row.data(EndpointModel::CategoryRole).toString() != _category)
        return false;
    return _query.isEmpty() || row.data(EndpointModel::SearchTextRole).toString().contains(_query);
}

QString EndpointFilterModel::summary() const {
    return locationsSummary(count(), countryCount());
}

void EndpointFilterModel::_countRows(int first, int last, int step) {
    for (int row = first; row <= last; ++row) {
        const QString code = index(row, 0).data(EndpointModel::CountryCodeRole).toString();
        // operator[] starts a new code at zero; a code whose count falls to zero or below is
        // removed, so _countries holds only countries with shown rows.
        int& rows = _countries[code];
        rows += step;
        if (rows <= 0) _countries.remove(code);
    }
}

void EndpointFilterModel::_recount() {
    _countries.clear();
    // E.g. shown rows from JP, JP and SG leave two entries, JP at 2 and SG at 1.
    for (int row = 0; row < rowCount(); ++row)
        ++_countries[index(row, 0).data(EndpointModel::CountryCodeRole).toString()];
    _announce();
}

void EndpointFilterModel::_announce() {
    if (!_applying) emit countsChanged();
}

} // namespace vell
