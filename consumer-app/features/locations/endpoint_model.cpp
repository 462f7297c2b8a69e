/*
 * Holds the catalog as rows, each an endpoint with its lower-cased search text, and serves them to
 * views by role. setEndpoints brings the rows to a new catalog in three steps. First,
 * _removeMissing drops rows whose id is gone. Then a forward walk inserts runs of new ids, or uses
 * _place to move and update known ones. Last, any tail past the new size is cut. Each step emits
 * the matching begin/end pair or dataChanged, and the selected and suggested ids live apart from
 * the rows, re-announcing only the rows they name.
 */
#include "endpoint_model.h"

#include "location_row_texts.h"

#include <QSet>

namespace vell {

// A flat list: only the invisible root has children, so any valid parent gets zero rows.
int EndpointModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_rows.size());
}

QVariant EndpointModel::data(const QModelIndex& index, int role) const {
    // checkIndex turns away indexes of another model, rows out of range and any index with a valid
    // parent, so _rows.at below is only reached for a real row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = _rows.at(index.row());
    const Endpoint& endpoint = row.endpoint;
    switch (role) {
    case Qt::DisplayRole:
    case CityRole:
        return endpoint.city;
    case EndpointIdRole:
        return endpoint.id;
    case CountryRole:
        return endpoint.country;
    case CountryCodeRole:
        return endpoint.countryCode;
    case CategoryRole:
        return endpoint.category;
    case PlaceRole:
        return locationPlace(endpoint);
    case AvailabilityRole:
        // A row counts as suggested only while a suggestion is set; with _suggestedId empty no row
        // is suggested.
        return locationAvailability(endpoint,
                                    !_suggestedId.isEmpty() && endpoint.id == _suggestedId);
    case SelectedRole:
        return !_selectedId.isEmpty() && endpoint.id == _selectedId;
    case SearchTextRole:
        return row.searchText;
    default:
        return {};
    }
}

QHash<int, QByteArray> EndpointModel::roleNames() const {
    // SearchTextRole and Qt::DisplayRole get no name here, so QML delegates cannot read them by
    // name; C++ readers use the role number.
    return {
        {EndpointIdRole, "endpointId"},     {CityRole, "city"},         {CountryRole, "country"},
        {CountryCodeRole, "countryCode"},   {CategoryRole, "category"}, {PlaceRole, "place"},
        {AvailabilityRole, "availability"}, {SelectedRole, "selected"},
    };
}

EndpointModel::Row EndpointModel::_row(const Endpoint& endpoint) {
    // The four fields are joined by single spaces and lower-cased; e.g. Paris, France, FR, General
    // gives "paris france fr general". The category is the raw one, not the name shown.
    const QString text =
        QStringList{endpoint.city, endpoint.country, endpoint.countryCode, endpoint.category}
            .join(QLatin1Char(' '))
            .toLower();
    return {endpoint, text};
}

void EndpointModel::setEndpoints(const QList<Endpoint>& endpoints) {
    // Removing first leaves only rows whose id the new catalog has, so the walk below only inserts
    // or moves rows up.
    _removeMissing(endpoints);
    // Ids known before the walk: a new id starts an insert run, a known one goes to _place.
    QSet<QString> present;
    for (const Row& row : std::as_const(_rows))
        present.insert(row.endpoint.id);
    // Row by row, the rows before `at` already are the new catalog's first ones; a run of new
    // locations goes in at once.
    for (int at = 0; at < endpoints.size();) {
        // Example: rows [A, B], catalog [A, X, Y, B]. At 0, A is known and _place keeps it; at 1,
        // X and Y are unknown, so end reaches 3 and both go in as rows 1–2 in one insert; at 3, B
        // is placed at 3.
        int end = at;
        while (end < endpoints.size() && !present.contains(endpoints.at(end).id))
            ++end;
        if (end == at) {
            _place(at, endpoints.at(at));
            ++at;
            continue;
        }
        beginInsertRows({}, at, end - 1);
        for (int i = at; i < end; ++i)
            _rows.insert(i, _row(endpoints.at(i)));
        endInsertRows();
        at = end;
    }
    // Whatever still lies past the catalog's size is cut in one removal.
    const int count = static_cast<int>(endpoints.size());
    if (_rows.size() > count) {
        beginRemoveRows({}, count, static_cast<int>(_rows.size()) - 1);
        _rows.resize(count);
        endRemoveRows();
    }
}

// Removes the rows whose id the new catalog lacks, in runs of neighbouring rows.
void EndpointModel::_removeMissing(const QList<Endpoint>& endpoints) {
    QSet<QString> kept;
    for (const Endpoint& endpoint : endpoints)
        kept.insert(endpoint.id);
    // Walks from the end so that the indexes of rows not yet visited stay valid after each
    // removal; first widens the run back over neighbouring missing rows. E.g. ids [A, B, C, D]
    // with only A and D kept removes rows 1–2 in one call.
    for (int last = static_cast<int>(_rows.size()) - 1; last >= 0;) {
        if (kept.contains(_rows.at(last).endpoint.id)) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && !kept.contains(_rows.at(first - 1).endpoint.id))
            --first;
        beginRemoveRows({}, first, last);
        _rows.remove(first, last - first + 1);
        endRemoveRows();
        last = first - 1;
    }
}

// Makes row `at` the given endpoint, which is at or after it: moved up when it comes later,
// then updated in place.
void EndpointModel::_place(int at, const Endpoint& endpoint) {
    int found = at;
    // The search starts at `at` because the rows before it are already final; an id not found is
    // inserted at `at`.
    while (found < _rows.size() && _rows.at(found).endpoint.id != endpoint.id)
        ++found;
    if (found == _rows.size()) {
        beginInsertRows({}, at, at);
        _rows.insert(at, _row(endpoint));
        endInsertRows();
        return;
    }
    if (found != at) {
        // The found row lies below `at`, so the destination needs no adjustment for the moved row.
        beginMoveRows({}, found, found, {}, at);
        _rows.move(found, at);
        endMoveRows();
    }
    // Only roles whose data differ are announced; an unchanged row emits nothing and keeps its old
    // Row.
    const QList<int> roles = _changedRoles(_rows.at(at).endpoint, endpoint);
    if (roles.isEmpty()) return;
    _rows[at] = _row(endpoint);
    emit dataChanged(index(at), index(at), roles);
}

// The roles whose data differ between two versions of one location.
QList<int> EndpointModel::_changedRoles(const Endpoint& was, const Endpoint& is) {
    QList<int> roles;
    // PlaceRole follows country and category because it is built from both; SearchTextRole follows
    // any of the four fields it joins; AvailabilityRole follows state and verifiedOnline.
    if (was.city != is.city) roles << Qt::DisplayRole << CityRole;
    if (was.country != is.country) roles << CountryRole << PlaceRole;
    if (was.countryCode != is.countryCode) roles << CountryCodeRole;
    if (was.category != is.category) roles << CategoryRole << PlaceRole;
    if (was.state != is.state || was.verifiedOnline != is.verifiedOnline) roles << AvailabilityRole;
    if (was.city != is.city || was.country != is.country || was.countryCode != is.countryCode ||
        was.category != is.category)
        roles << SearchTextRole;
    return roles;
}

void EndpointModel::setSelectedEndpointId(const QString& id) {
    if (id == _selectedId) return;
    // Both the old and the new row are re-announced, the old to clear its flag and the new to set
    // it; _changedFor skips an empty id, so clearing the selection touches only the previous row.
    const QString previous = std::exchange(_selectedId, id);
    _changedFor(previous, SelectedRole);
    _changedFor(id, SelectedRole);
}

void EndpointModel::setSuggestedEndpointId(const QString& id) {
    if (id == _suggestedId) return;
    // The suggestion shows inside the availability text, so that role is the one re-announced for
    // the old and the new row.
    const QString previous = std::exchange(_suggestedId, id);
    _changedFor(previous, AvailabilityRole);
    _changedFor(id, AvailabilityRole);
}

void EndpointModel::_changedFor(const QString& id, int role) {
    if (id.isEmpty()) return;
    // Scans every row rather than stopping at the first match, and emits one dataChanged per row
    // with that id.
    for (int row = 0; row < _rows.size(); ++row)
        if (_rows.at(row).endpoint.id == id) emit dataChanged(index(row), index(row), {role});
}

} // namespace vell
