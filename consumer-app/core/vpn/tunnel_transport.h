#pragma once

#include "errors.h"
#include "json_read.h"

#include <QCoroTask>

namespace vell {

// The helper answered, with "ok" false: it refused the request (and carried none of it out).
class HelperRefusal : public StateError {
    using StateError::StateError;
};

// The app's end of the helper's line protocol: one request in flight at a time, in call order.
class TunnelTransport {
public:
    virtual ~TunnelTransport() = default;
    // The response's "status" object.
    virtual QCoro::Task<Json> request(Json message) = 0;
    // Waits for every request queued so far, then ends the helper session.
    virtual QCoro::Task<> close() = 0;
};

} // namespace vell
