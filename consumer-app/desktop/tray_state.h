#pragma once

#include "models/vpn_status.h"

namespace vell {

// What the tray shows of the connection.
enum class TrayState { notConnected, connecting, connected, disconnecting, error };

TrayState trayStateOf(const VpnStatus& status);

} // namespace vell
