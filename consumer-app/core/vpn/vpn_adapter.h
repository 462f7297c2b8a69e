#pragma once

#include "channels/broadcast.h"
#include "models/peer_config.h"
#include "models/vpn_status.h"

#include <QCoroTask>
#include <QString>

namespace vell {

// Whatever runs the tunnel, as the app controller sees it. All calls are made from the event
// loop; failures are thrown from the tasks.
class VpnAdapter {
public:
    virtual ~VpnAdapter() = default;

    // Status changes pushed by the back end; each call is a new subscription.
    virtual Stream<VpnStatus> events() = 0;
    // True when permission was granted and the back end is ready.
    virtual QCoro::Task<bool> prepare() = 0;
    virtual QCoro::Task<QString> publicKey() = 0;
    virtual QCoro::Task<QString> rotateKey() = 0;
    // switching: the new tunnel replaces a running one.
    virtual QCoro::Task<> connect(PeerConfig config, bool switching) = 0;
    virtual QCoro::Task<> disconnect() = 0;
    virtual QCoro::Task<VpnStatus> getStatus() = 0;
    virtual QCoro::Task<> clearCredentials() = 0;
    virtual QCoro::Task<> openVpnSettings() = 0;
};

} // namespace vell
