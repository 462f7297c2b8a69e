#include "protocol.h"

#include <nlohmann/json.hpp>

namespace vell {

std::string encodeResponse(const response& r) {
    nlohmann::ordered_json s;
    s["phase"] = r.Status.Phase;
    if (!r.Status.EndpointID.empty()) s["endpoint_id"] = r.Status.EndpointID;
    if (r.Status.HandshakeAt != 0) s["handshake_at"] = r.Status.HandshakeAt;
    if (!r.Status.Message.empty()) s["message"] = r.Status.Message;
    nlohmann::ordered_json out;
    out["ok"] = r.OK;
    out["status"] = std::move(s);
    return out.dump(-1, ' ', true);
}

namespace {

class realClock final : public helperClock {
public:
    instant now() const override {
        return {std::chrono::system_clock::now(), std::chrono::steady_clock::now()};
    }
};

} // namespace

const helperClock& systemClock() {
    static const realClock instance;
    return instance;
}

} // namespace vell
