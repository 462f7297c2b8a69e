#pragma once

namespace vell {

// Starts the operating system's network settings page, detached; waits only for the start.
// False when no settings program could be started.
bool openNetworkSettings();

} // namespace vell
