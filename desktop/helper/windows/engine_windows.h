#pragma once

#include "engine.h"
#include "host_windows.h"
#include "result.h"

#include <chrono>
#include <memory>

namespace vell {

inline constexpr const wchar_t* engineMutexName = L"Global\\VellVPNDesktopTunnel";
inline constexpr const wchar_t* tunnelServiceName = L"WireGuardTunnel$VellVPN";
inline constexpr const wchar_t* tunnelName = L"VellVPN";
inline constexpr const wchar_t* configFileName = L"VellVPN.conf";
inline constexpr const wchar_t* runtimeFolder = L"runtime";
inline constexpr const wchar_t* toolsFolder = L"wireguard";
inline constexpr std::chrono::seconds serviceStopWait{20};
inline constexpr std::chrono::milliseconds serviceStopPoll{100};

// The engine over WireGuard for Windows. The thread that creates it owns the global mutex and
// must be the one that closes it.
result<std::unique_ptr<engine>> newWindowsEngine(windowsHost& host);

} // namespace vell
