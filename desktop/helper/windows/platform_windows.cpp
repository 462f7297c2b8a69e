/*
 * Connects the helper's roles to Windows. It provides blocking byte streams over standard handles,
 * UTF-8 command-line arguments, and a platform that picks a transport from the role in the
 * arguments. The launcher role runs to completion over stdin and stdout and returns no connection,
 * while the broker role opens the pipe named in its arguments.
 */
#include "platform_windows.h"

#include "engine_windows.h"
#include "termination_windows.h"
#include "text_windows.h"

#include <shellapi.h>

#include <algorithm>

namespace vell {

result<std::size_t> handleStream::read(char* buffer, std::size_t size) {
    DWORD got = 0;
    // Each call reads at most 64 KiB, keeping the size within a DWORD. A broken pipe or end of
    // file reads as 0 bytes, which marks the end of input.
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1 << 16));
    if (!ReadFile(_h, buffer, chunk, &got, nullptr)) {
        const DWORD code = GetLastError();
        if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) return {0, {}};
        return result<std::size_t>::failure(windowsError(code));
    }
    return {got, {}};
}

error handleStream::write(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD wrote = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 16));
        if (!WriteFile(_h, bytes.data() + done, chunk, &wrote, nullptr)) return lastError();
        // A zero-byte write would never make progress, so it is reported as closed output.
        if (wrote == 0) return "output closed";
        done += wrote;
    }
    return {};
}

std::vector<std::string> programArguments() {
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    bool valid = argv != nullptr;
    // The loop starts at 1 to skip the program name and stops at the first argument that fails to
    // convert.
    for (int i = 1; valid && i < count; ++i) {
        auto arg = narrow(argv[i]);
        valid = arg.ok();
        args.push_back(std::move(arg.value));
    }
    if (argv) LocalFree(argv);
    // One bad argument clears the whole list rather than leaving a partial one.
    if (!valid) args.clear();
    return args;
}

result<std::unique_ptr<engine>> windowsPlatform::newEngine() {
    return newWindowsEngine(_host);
}

result<std::unique_ptr<connection>>
windowsPlatform::transport(const std::vector<std::string>& args) {
    using out = result<std::unique_ptr<connection>>;
    switch (roleOf(args)) {
    case role::launcher: {
        auto input = std::make_shared<handleStream>(GetStdHandle(STD_INPUT_HANDLE));
        handleStream output(GetStdHandle(STD_OUTPUT_HANDLE));
        if (auto err = runLauncher(_host, _starter, std::move(input), output); !err.empty())
            return out::failure(err);
        // The launcher's work is done here, so the result carries no connection and no error.
        return out{};
    }
    case role::broker:
        // args[1] and args[2] go to openBroker as they are.
        return openBroker(_host, args[1], args[2]);
    case role::cleanup:
    case role::invalid:
        break;
    }
    return out::failure(invalidInvocation);
}

void windowsPlatform::watchTermination(connection& c) {
    vell::watchTermination(c);
}

void windowsPlatform::writeOutput(std::string_view bytes) {
    // Each call wraps the current standard output afresh, and any write error is dropped.
    handleStream(GetStdHandle(STD_OUTPUT_HANDLE)).write(bytes);
}

} // namespace vell
