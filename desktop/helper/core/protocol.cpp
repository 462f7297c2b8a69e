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

} // namespace vell
