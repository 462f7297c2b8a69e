#pragma once

#include "api/control_plane.h"
#include "models/endpoint.h"

#include <QCoroTask>
#include <QList>

namespace vell {

// The service's list of locations, in the order the service gives them.
class ApiEndpointRepository {
public:
    explicit ApiEndpointRepository(ControlPlaneClient& client);
    QCoro::Task<QList<Endpoint>> fetch();

private:
    ControlPlaneClient& _client;
};

} // namespace vell
