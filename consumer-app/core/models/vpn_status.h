#pragma once

#include <QString>
#include <QVariantMap>

#include <array>
#include <optional>

namespace vell {

enum class VpnPhase {
    disconnected,
    awaitingPermission,
    connecting,
    connected,
    switching,
    disconnecting,
    error
};

inline constexpr std::array<const char*, 7> kVpnPhaseNames{
    "disconnected", "awaitingPermission", "connecting", "connected",
    "switching",    "disconnecting",      "error"};

VpnPhase vpnPhaseFromName(const QString& name);
QString vpnPhaseName(VpnPhase phase);

// One report of the connection state. Deliberately without equality: compare fields.
struct VpnStatus {
    VpnPhase phase = VpnPhase::disconnected;
    std::optional<QString> message;
    std::optional<QString> endpointId;
    std::optional<qint64> handshakeAt;

    // Connected counts only with a handshake time; its value does not matter.
    bool isEstablished() const { return phase == VpnPhase::connected && handshakeAt.has_value(); }

    static VpnStatus fromMap(const QVariantMap& map);
};

} // namespace vell
