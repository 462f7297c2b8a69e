#pragma once

// The IP Helper's headers want winsock2.h first, before windows.h too, which Qt's headers bring.
#include <winsock2.h>

#include <ws2ipdef.h>

#include <iphlpapi.h>
#include <netioapi.h>

namespace vell {

// Whether a notice of the IP Helper's route table can move the default network: a default route
// of either family added, removed or changed; the notice sent at registration is not news.
bool routeNoticeMatters(const MIB_IPFORWARD_ROW2* row, MIB_NOTIFICATION_TYPE type);
// Whether a notice about a network interface is news.
bool interfaceNoticeMatters(MIB_NOTIFICATION_TYPE type);

} // namespace vell
