#pragma once

#include <gtest/gtest.h>

#include <windows.h>

namespace vell::test {

// Broadcast to every top-level window, as the system sends it.
inline void broadcastPower(WPARAM event) {
    ASSERT_TRUE(PostMessageW(HWND_BROADCAST, WM_POWERBROADCAST, event, 0));
}

} // namespace vell::test
