/*
 * Answers the screens' questions about the fetched catalog and the chosen id, and announces
 * changes to them. selected looks the chosen id up in the endpoints, so a choice whose location
 * the catalog lacks reads as empty, and selectedEndpoint then hands QML a null. publish emits a
 * signal for each value whose tell() returns true.
 */
#include "catalog_state.h"

namespace vell {

std::optional<Endpoint> CatalogState::selected() const {
    return _selection.get() ? find(*_selection.get()) : std::nullopt;
}

// A linear scan over the endpoints; if ids repeat, the first match wins.
std::optional<Endpoint> CatalogState::find(const QString& id) const {
    for (const Endpoint& endpoint : _endpoints.get())
        if (endpoint.id == id) return endpoint;
    return std::nullopt;
}

QVariant CatalogState::selectedEndpoint() const {
    const std::optional<Endpoint> endpoint = selected();
    return endpoint ? QVariant(rowOf(*endpoint)) : QVariant::fromValue(nullptr);
}

QVariantMap CatalogState::rowOf(const Endpoint& endpoint) {
    return {
        {QStringLiteral("id"), endpoint.id},
        {QStringLiteral("city"), endpoint.city},
        {QStringLiteral("country"), endpoint.country},
        {QStringLiteral("countryCode"), endpoint.countryCode},
        {QStringLiteral("category"), endpoint.category},
        {QStringLiteral("state"), endpointStateName(endpoint.state)},
        {QStringLiteral("verifiedOnline"), endpoint.verifiedOnline},
        {QStringLiteral("availability"), endpoint.availability()},
        {QStringLiteral("location"), endpoint.location()},
    };
}

void CatalogState::publish() {
    if (_loading.tell()) emit loadingChanged();
    if (_loadError.tell()) emit loadErrorChanged();
    // A new catalog can add, drop or change the chosen entry while its id stays the same, so
    // selectionChanged also fires when only the endpoints moved. _selection.tell() stands on the
    // left of || so it is evaluated every time.
    const bool catalogMoved = _endpoints.tell();
    if (catalogMoved) emit endpointsChanged();
    if (_selection.tell() || catalogMoved) emit selectionChanged();
}

} // namespace vell
