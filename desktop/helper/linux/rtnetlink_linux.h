#pragma once

#include "result.h"

#include <cstdint>

namespace vell {

// Read-only questions to the kernel's routing netlink, answered without starting a tool.

// Whether the link with this index exists and is set up.
result<bool> linkIsUp(unsigned index);

// Whether routing table `table` holds a default route of the family (AF_INET or AF_INET6)
// through the link with this index.
result<bool> defaultRouteThrough(int family, std::uint32_t table, unsigned index);

} // namespace vell
