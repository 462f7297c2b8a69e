#pragma once

#include "models/endpoint.h"
#include "published.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace vell {

// The locations: the catalog as last fetched, its loading, and the chosen location.
class CatalogState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // "" when the last load did not fail.
    Q_PROPERTY(QString loadError READ loadErrorText NOTIFY loadErrorChanged)
    // "" while none is chosen.
    Q_PROPERTY(QString selectedEndpointId READ selectedEndpointIdText NOTIFY selectionChanged)
    // The chosen location's row (rowOf), or null while the catalog does not hold it.
    Q_PROPERTY(QVariant selectedEndpoint READ selectedEndpoint NOTIFY selectionChanged)

public:
    using QObject::QObject;

    bool loading() const { return _loading.get(); }
    const std::optional<QString>& loadError() const { return _loadError.get(); }
    QString loadErrorText() const { return _loadError.get().value_or(QString()); }
    // Announced by endpointsChanged only when the content changes.
    const QList<Endpoint>& endpoints() const { return _endpoints.get(); }
    const std::optional<QString>& selectedEndpointId() const { return _selection.get(); }
    QString selectedEndpointIdText() const { return _selection.get().value_or(QString()); }
    // The catalog entry of the chosen location, if the catalog holds it.
    std::optional<Endpoint> selected() const;
    std::optional<Endpoint> find(const QString& id) const;
    QVariant selectedEndpoint() const;
    // An entry as the screens read it: its fields, its state's name, and the texts of its
    // availability and location.
    static QVariantMap rowOf(const Endpoint& endpoint);

    // Changes are announced by publish().
    void setLoading(bool loading) { _loading.set(loading); }
    void setLoadError(std::optional<QString> error) { _loadError.set(std::move(error)); }
    void setEndpoints(QList<Endpoint> endpoints) { _endpoints.set(std::move(endpoints)); }
    void select(std::optional<QString> id) { _selection.set(std::move(id)); }
    void publish();

signals:
    void loadingChanged();
    void loadErrorChanged();
    void endpointsChanged();
    // The chosen location, or its entry in the catalog, changed.
    void selectionChanged();

private:
    Published<bool> _loading;
    Published<std::optional<QString>> _loadError;
    Published<QList<Endpoint>> _endpoints;
    Published<std::optional<QString>> _selection;
};

} // namespace vell
