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

namespace engineErrors {
inline constexpr const char* authorization = "authorization required";
inline constexpr const char* notInstalled = "install VellVPN first";
inline constexpr const char* sessionBusy = "session busy";
inline constexpr const char* unsafePath = "unsafe runtime path";
inline constexpr const char* unsafeAcl = "unsafe runtime ACL";
inline constexpr const char* foreignService = "foreign service";
inline constexpr const char* stopTimeout = "service stop timeout";
inline constexpr const char* missingPeer = "missing peer";
inline constexpr const char* badHandshake = "invalid handshake time";
} // namespace engineErrors

// The engine over WireGuard for Windows. The thread that creates it owns the global mutex and
// must be the one that closes it.
result<std::unique_ptr<engine>> newWindowsEngine(windowsHost& host);

// The latest handshake from `wg show VellVPN latest-handshakes` output: exactly one peer.
result<std::int64_t> parseHandshakes(const std::string& output);

} // namespace vell
