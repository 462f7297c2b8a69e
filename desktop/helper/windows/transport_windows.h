#pragma once

#include "handle_windows.h"
#include "host_windows.h"
#include "result.h"
#include "roles.h"
#include "stream.h"

#include <chrono>
#include <memory>
#include <string>

namespace vell {

inline constexpr std::chrono::seconds brokerAcceptWait{30};
inline constexpr std::chrono::seconds brokerExitWait{30};
inline constexpr DWORD runasMask = 0x140; // SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC
inline constexpr const wchar_t* runasVerb = L"runas";

// Starts the elevated broker and gives its process handle. Behind an interface because Wine
// shows no elevation prompt, so a declined one can only be stood in for.
class brokerStarter {
public:
    virtual ~brokerStarter() = default;
    virtual result<ownedHandle> start(const std::wstring& executable,
                                      const std::wstring& parameters) = 0;
};

// ShellExecuteExW with the "runas" verb; lives for the whole process.
brokerStarter& runasStarter();

struct launcherWaits {
    std::chrono::milliseconds accept = brokerAcceptWait;
    std::chrono::milliseconds brokerExit = brokerExitWait;
};

// The launcher role: starts the broker, checks it on the pipe and relays bytes between
// input/output and the pipe until either side ends. Input is shared with the copying task,
// which may still be blocked in a read when this returns.
error runLauncher(windowsHost& host, brokerStarter& starter, std::shared_ptr<byteReader> input,
                  byteWriter& output, const launcherWaits& waits = {});

// The broker role's transport: checks its command line and its launcher, then connects.
result<std::unique_ptr<connection>> openBroker(windowsHost& host, const std::string& pipeName,
                                               const std::string& launcherPid);

} // namespace vell
