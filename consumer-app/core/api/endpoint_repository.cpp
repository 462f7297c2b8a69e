#include "endpoint_repository.h"

#include "errors.h"

namespace vell {

ApiEndpointRepository::ApiEndpointRepository(ControlPlaneClient& client) : _client(client) {}

QCoro::Task<QList<Endpoint>> ApiEndpointRepository::fetch() {
    const Json answer =
        co_await _client.request(QStringLiteral("GET"), QStringLiteral("/v1/endpoints"));
    if (!json::isText(json::valueOf(answer, "source"), "operational"))
        throw FormatError(api_texts::unexpectedCatalog);
    const Json& elements = json::valueOf(answer, "endpoints");
    if (!elements.is_array()) throw TypeError(QStringLiteral("\"endpoints\" is not an array"));
    QList<Endpoint> endpoints;
    for (const Json& element : elements) {
        if (!element.is_object())
            throw TypeError(QStringLiteral("catalog element is not an object"));
        endpoints.append(Endpoint::fromJson(element));
    }
    co_return endpoints;
}

} // namespace vell
