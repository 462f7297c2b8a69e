#pragma once

#include "models/endpoint.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vell {

// The catalog as list rows, in catalog order, with the texts each row shows. A new catalog is
// applied as the fewest row changes found (changed rows, inserts, removals, moves), never a
// reset, so that delegates and the keyboard focus survive a refresh.
class EndpointModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The controller owns the catalog")

public:
    enum Role {
        EndpointIdRole = Qt::UserRole + 1,
        CityRole,
        CountryRole,
        CountryCodeRole,
        CategoryRole,
        // Country and category as shown.
        PlaceRole,
        // The availability label, and whether it is the suggested location.
        AvailabilityRole,
        SelectedRole,
        // City, country, code and raw category, lower-cased: what a search looks in.
        SearchTextRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const Endpoint& endpointAt(int row) const { return _rows.at(row).endpoint; }

    void setEndpoints(const QList<Endpoint>& endpoints);
    void setSelectedEndpointId(const QString& id);
    void setSuggestedEndpointId(const QString& id);

private:
    struct Row {
        Endpoint endpoint;
        QString searchText;
    };

    static Row _row(const Endpoint& endpoint);
    static QList<int> _changedRoles(const Endpoint& was, const Endpoint& is);
    void _removeMissing(const QList<Endpoint>& endpoints);
    void _place(int at, const Endpoint& endpoint);
    void _changedFor(const QString& id, int role);

    QList<Row> _rows;
    QString _selectedId;
    QString _suggestedId;
};

} // namespace vell
