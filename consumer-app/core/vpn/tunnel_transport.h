#pragma once

#include "json_read.h"

#include <QCoroTask>

namespace vell {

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
