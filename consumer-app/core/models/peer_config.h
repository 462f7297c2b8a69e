#pragma once

#include "json_read.h"
#include "models/protection.h"

namespace vell {

// A tunnel configuration whose structure and Shield policy have been checked.
class PeerConfig {
public:
    // Raises FormatError for an incomplete or partial-tunnel configuration and
    // ProtectionException when the Shield policy does not verify.
    explicit PeerConfig(Json values);
    PeerConfig(Json values, qint64 nowSeconds);

    const Json& values() const { return _values; }
    const ShieldProtection& protection() const { return _protection; }

private:
    static ShieldProtection _check(const Json& values, std::optional<qint64> nowSeconds);

    Json _values;
    ShieldProtection _protection;
};

} // namespace vell
