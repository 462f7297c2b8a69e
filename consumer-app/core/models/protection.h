#pragma once

#include "json_read.h"

namespace vell {

// Proof that one configuration's Shield policy verified at the moment of registration.
class ShieldProtection {
public:
    // Raises ProtectionException when any rule fails; nowSeconds is the device clock.
    static ShieldProtection verify(const Json& policy, const Json& peerDns, const Json& address,
                                   qint64 nowSeconds);
    static ShieldProtection verify(const Json& policy, const Json& peerDns, const Json& address);

private:
    ShieldProtection() = default;
};

} // namespace vell
