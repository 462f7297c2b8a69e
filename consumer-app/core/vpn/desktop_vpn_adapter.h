#pragma once

#include "security/desktop_vault.h"
#include "shared_step.h"
#include "vpn/tunnel_transport.h"
#include "vpn/vpn_adapter.h"

#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace vell {

// The desktop's VpnAdapter: the helper protocol's requests through a TunnelTransport, the
// device key from the vault, and a status poll while a tunnel is starting or running. Until
// its first successful prepare it reports disconnected and never asks the helper on its own,
// since starting the helper raises an elevation prompt.
class DesktopVpnAdapter final : public VpnAdapter {
public:
    static constexpr std::chrono::milliseconds kPollInterval{1000};

    // openSettings starts the system's network settings page and answers whether it started.
    DesktopVpnAdapter(DesktopKeyVault& vault, TunnelTransport& transport,
                      std::function<bool()> openSettings,
                      std::chrono::milliseconds pollInterval = kPollInterval);

    Stream<VpnStatus> events() override;
    QCoro::Task<bool> prepare() override;
    QCoro::Task<QString> publicKey() override;
    QCoro::Task<QString> rotateKey() override;
    QCoro::Task<> connect(PeerConfig config, bool switching) override;
    QCoro::Task<> disconnect() override;
    QCoro::Task<VpnStatus> getStatus() override;
    QCoro::Task<> clearCredentials() override;
    QCoro::Task<> openVpnSettings() override;

private:
    void _set(VpnStatus status);
    // The helper session is over (the transport ended it on a failure): nothing more is sent on
    // it, and the status says what is known.
    void _endSession(VpnStatus status);
    QCoro::Task<> _poll();
    // "disconnect" on the current session, then its end; the answer is published.
    QCoro::Task<> _stopSession();
    // After the helper reported that the tunnel ended: the session ends as well, so that no
    // elevated helper idles; what the stop leaves is remembered, the status already shown stays.
    QCoro::Task<> _endAfterTunnel();
    // Waits for a session that is still ending on its own.
    QCoro::Task<> _settled();

    DesktopKeyVault& _vault;
    TunnelTransport& _transport;
    std::function<bool()> _openSettings;
    Broadcast<VpnStatus> _statusEvents;
    QTimer _pollTimer;
    bool _polling = false;
    bool _ready = false;
    // A session ended without a confirmed stop (the helper died, an answer was lost, or its stop
    // failed): a tunnel of it may still run, so the next disconnect starts a helper, whose broker
    // removes what is left, instead of taking the tunnel for stopped.
    bool _stopUnknown = false;
    // Counts disconnects, so that a prepare answered after one ends the session it opened.
    quint64 _disconnects = 0;
    SharedStep _ending; // a session ending after the tunnel ended
    VpnStatus _status;
    // Lets a poll that resumes after the adapter is gone see that and stop.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace vell
