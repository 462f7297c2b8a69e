#pragma once

#include "channels/event_channel.h"
#include "channels/method_channel.h"
#include "vpn/vpn_adapter.h"

namespace vell {

// Forwards every operation to native host code over a method channel and reads its status
// events from an event channel. Keeps no state and catches nothing: host failures, missing
// handlers and malformed answers reach the caller unchanged.
class NativeVpnAdapter final : public VpnAdapter {
public:
    static inline const QString kMethodChannelName = QStringLiteral("com.vellvpn/vpn");
    static inline const QString kEventChannelName = QStringLiteral("com.vellvpn/vpn_status");

    explicit NativeVpnAdapter(MethodChannel methods = MethodChannel(kMethodChannelName),
                              EventChannel statusEvents = EventChannel(kEventChannelName));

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
    QCoro::Task<QString> _text(QString method);

    MethodChannel _methods;
    EventChannel _statusEvents;
};

} // namespace vell
