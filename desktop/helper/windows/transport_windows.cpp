/*
 * Connects the unelevated launcher to an elevated broker, another run of the same executable, over
 * a named pipe. The launcher creates a listening pipe limited by pipeSddl to the current user's
 * SID. It starts the broker with the pipe name and its own pid, accepts one client, checks that
 * the client is the process it started, and then relays bytes both ways. The broker side checks
 * its arguments, its launcher and its own elevation, then opens the pipe and checks that the
 * server is the launcher.
 */
#include "transport_windows.h"

#include "pipe_windows.h"
#include "security_windows.h"
#include "text_windows.h"

#include <shellapi.h>

#include <atomic>
#include <charconv>
#include <thread>

namespace vell {
namespace {

// Starts the broker through the shell's runas verb, which brings up the elevation prompt. The
// broker runs with a hidden window, and its process handle comes back through info.
class runas final : public brokerStarter {
public:
    result<ownedHandle> start(const std::wstring& executable,
                              const std::wstring& parameters) override {
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = runasMask;
        info.lpVerb = runasVerb;
        info.lpFile = executable.c_str();
        info.lpParameters = parameters.c_str();
        info.nShow = SW_HIDE;
        // A declined elevation prompt is ERROR_CANCELLED.
        if (!ShellExecuteExW(&info)) return result<ownedHandle>::failure(lastError());
        // Without a process handle the broker's pid cannot be learned or waited on.
        if (!info.hProcess) return result<ownedHandle>::failure("no broker process");
        return {ownedHandle(info.hProcess), {}};
    }
};

// Set by the input-copying thread once it stops. After the output loop, the launcher reads it to
// learn whether input ended first.
struct relayInput {
    std::atomic<bool> finished{false};
};

// Standard input to the pipe; on its end the pipe is closed, which ends the broker's session.
void copyInput(std::shared_ptr<byteReader> input, std::shared_ptr<pipeConnection> pipe,
               std::shared_ptr<relayInput> state) {
    std::vector<char> buffer(pipeBufferSize);
    for (;;) {
        auto got = input->read(buffer.data(), buffer.size());
        // A failed read and the end of input both stop the relay in the same way.
        if (!got.ok() || got.value == 0) break;
        if (!pipe->write({buffer.data(), got.value}).empty()) break;
    }
    state->finished = true;
    // Closing the pipe lets the broker see the session end; this also ends the copyOutput loop on
    // the other thread.
    pipe->close();
}

// The pipe to standard output; none at the pipe's end, else the failure.
error copyOutput(pipeConnection& pipe, byteWriter& output) {
    std::vector<char> buffer(pipeBufferSize);
    for (;;) {
        auto got = pipe.read(buffer.data(), buffer.size());
        if (!got.ok()) return got.err;
        if (got.value == 0) return {};
        if (auto err = output.write({buffer.data(), got.value}); !err.empty()) return err;
    }
}

result<DWORD> parsePid(const std::string& text) {
    DWORD pid = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), pid);
    // from_chars takes no sign or whitespace. The extra checks reject empty text and trailing
    // characters, so "12x" fails, and a value out of DWORD range fails through ec.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size())
        return result<DWORD>::failure(invalidBroker);
    return {pid, {}};
}

} // namespace

brokerStarter& runasStarter() {
    static runas instance;
    return instance;
}

error runLauncher(windowsHost& host, brokerStarter& starter, std::shared_ptr<byteReader> input,
                  byteWriter& output, const launcherWaits& waits) {
    auto name = randomPipeName();
    if (!name.ok()) return name.err;
    auto sid = currentUserSid();
    if (!sid.ok()) return sid.err;
    auto listener = pipeListener::create(name.value, pipeSddl(sid.value));
    if (!listener.ok()) return listener.err;

    auto exe = host.ownExecutable();
    if (!exe.ok()) return exe.err;
    const std::wstring parameters =
        std::wstring(L"--broker ") + name.value + L" " + std::to_wstring(GetCurrentProcessId());
    auto broker = starter.start(exe.value, parameters);
    if (!broker.ok()) return broker.err;
    // copyOutput and pipePeer compare the connecting client against this pid.
    const DWORD brokerPid = GetProcessId(broker.value.get());
    if (brokerPid == 0) return lastError();

    auto accepted = listener.value->accept(waits.accept);
    if (!accepted.ok()) return accepted.err;
    std::shared_ptr<pipeConnection> pipe = std::move(accepted.value);
    // A client that is not the started broker is turned away before any byte is relayed.
    if (auto err = pipePeer(*pipe, GetNamedPipeClientProcessId, brokerPid); !err.empty()) {
        pipe->close();
        return err;
    }

    auto state = std::make_shared<relayInput>();
    // Detached because reading input may block indefinitely. The reader, pipe and state are shared
    // pointers, so they outlive this call.
    std::thread(copyInput, std::move(input), pipe, state).detach();
    const error copied = copyOutput(*pipe, output);
    // Gives the broker up to brokerExit to exit after its output ends; the result of the wait is
    // not checked.
    WaitForSingleObject(broker.value.get(), static_cast<DWORD>(waits.brokerExit.count()));
    // If input ended first, the launcher closed the pipe itself, so a read error caused by that
    // close is not reported.
    if (state->finished) return {};
    pipe->close();
    return copied;
}

result<std::unique_ptr<connection>> openBroker(windowsHost& host, const std::string& pipeName,
                                               const std::string& launcherPid) {
    using out = result<std::unique_ptr<connection>>;
    // Only our own local pipe: a remote \\host\pipe\... name would send the session elsewhere.
    auto name = widen(pipeName);
    if (!name.ok() || !validPipeName(name.value)) return out::failure(invalidBroker);
    auto pid = parsePid(launcherPid);
    if (!pid.ok()) return out::failure(invalidBroker);
    // The launcher pid must belong to the same helper executable, so the broker serves only a
    // launcher of its own kind.
    if (!sameHelper(host, pid.value).empty()) return out::failure(invalidBroker);
    auto elevated = host.elevated();
    if (!elevated.ok() || !elevated.value) return out::failure(invalidBroker);

    auto pipe = openPipe(name.value);
    if (!pipe.ok()) return out::failure(pipe.err);
    if (auto err = pipePeer(*pipe.value, GetNamedPipeServerProcessId, pid.value); !err.empty()) {
        pipe.value->close();
        return out::failure(err);
    }
    return out{std::move(pipe.value), {}};
}

} // namespace vell
