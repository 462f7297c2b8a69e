/*
 * Converts endpoint states to and from their table names, builds an Endpoint from a catalog JSON
 * object field by field, and formats an endpoint's availability and location for display.
 */
#include "endpoint.h"

#include "enum_names.h"
#include "json_read.h"

namespace vell {

EndpointState endpointStateFromName(const QString& name) {
    return enumFromName<EndpointState>(kEndpointStateNames, name);
}

QString endpointStateName(EndpointState state) {
    return enumName(kEndpointStateNames, state);
}

Endpoint Endpoint::fromJson(const Json& object) {
    Endpoint endpoint;
    endpoint.id = json::requireString(object, "id");
    endpoint.city = json::requireString(object, "city");
    endpoint.country = json::requireString(object, "country");
    endpoint.countryCode = json::requireString(object, "country_code");
    json::requireString(object, "region"); // checked, not kept
    endpoint.category = json::requireString(object, "category");
    // An unknown status name makes enumFromName throw ArgumentError, so the whole record fails to
    // parse.
    endpoint.state = endpointStateFromName(json::requireString(object, "status"));
    endpoint.verifiedOnline = json::isTrue(json::valueOf(object, "verified_online"));
    return endpoint;
}

QString Endpoint::availability() const {
    // Mock endpoints show as "Preview"; every other state shows its raw table name, e.g. degraded
    // gives "degraded".
    return state == EndpointState::mock ? QStringLiteral("Preview") : endpointStateName(state);
}

QString Endpoint::location() const {
    return city + QStringLiteral(", ") + country;
}

} // namespace vell
