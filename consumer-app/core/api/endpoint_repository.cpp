/*
 * Fetches the location catalog through the client's authenticated request and has readCatalog
 * check the answer.
 */
#include "endpoint_repository.h"

#include "api/answers.h"

namespace vell {

ApiEndpointRepository::ApiEndpointRepository(ControlPlaneClient& client) : _client(client) {}

QCoro::Task<QList<Endpoint>> ApiEndpointRepository::fetch() {
    const Json answer =
        co_await _client.request(QStringLiteral("GET"), QStringLiteral("/v1/endpoints"));
    co_return readCatalog(answer);
}

} // namespace vell
