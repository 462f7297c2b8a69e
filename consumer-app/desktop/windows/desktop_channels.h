#pragma once

namespace vell {

// On Windows the tray, its balloons, the power broadcasts and the network notices come from the
// system itself: there is nothing to choose.
struct DesktopChannels {};

} // namespace vell
