#pragma once

#include "config.h"
#include "handle_windows.h"
#include "host_windows.h"
#include "sample_config.h"
#include "stream.h"

#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vell::test {

std::wstring testProgram();
std::wstring testDirectory();
std::wstring randomHex(std::size_t bytes);
bool underWine();
bool exists(const std::wstring& path);
std::string readBytes(const std::wstring& path);
void writeBytes(const std::wstring& path, const std::string& bytes);

// A started process, killed if it still runs when this goes away.
class child {
public:
    // With pipes, the child's standard input and output are ours to write and read.
    child(const std::wstring& exe, const std::vector<std::wstring>& args, bool pipes = false);
    child(const child&) = delete;
    child& operator=(const child&) = delete;
    ~child();

    bool started() const { return static_cast<bool>(_process); }
    DWORD pid() const { return _pid; }
    HANDLE handle() const { return _process.get(); }
    bool write(const std::string& bytes);
    void closeInput() { _input.reset(); }
    // Up to and without the line ending; empty at the end of output.
    std::string readLine();
    std::string readAll();
    // The exit status, or none if it still runs after the wait.
    std::optional<DWORD> wait(DWORD ms);

private:
    ownedHandle _process;
    ownedHandle _input;
    ownedHandle _output;
    DWORD _pid = 0;
};

// A host whose executable path, elevation and directory DACL the test chooses.
class testHost final : public windowsHost {
public:
    explicit testHost(std::wstring exe) : _exe(std::move(exe)) {}
    bool isElevated = true;
    // None: the DACL the engine asked for, standing in for the read-back Wine cannot do.
    std::optional<result<std::wstring>> dacl;

    result<bool> elevated() override { return {isElevated, {}}; }
    result<std::wstring> ownExecutable() override { return {_exe, {}}; }
    result<std::wstring> programFiles() override { return systemHost().programFiles(); }
    result<std::wstring> directoryDacl(const std::wstring& path) override;

private:
    std::wstring _exe;
};

// A fresh folder below Program Files with the WireGuard stand-ins in its "wireguard" folder.
// On the way out it removes the tunnel service and everything it holds.
class installFolder {
public:
    installFolder();
    installFolder(const installFolder&) = delete;
    installFolder& operator=(const installFolder&) = delete;
    ~installFolder();

    const std::wstring& path() const { return _path; }
    std::wstring helper() const;
    std::wstring tools() const;
    std::wstring tool(const std::wstring& name) const;
    std::wstring runtime() const;
    std::wstring config() const;
    // Copies a program built beside the tests into the folder, under a name.
    void copyIn(const std::wstring& built, const std::wstring& as) const;
    // Marker files that script the stand-ins.
    void mark(const std::wstring& name) const;
    void unmark(const std::wstring& name) const;

private:
    std::wstring _path;
};

struct serviceState {
    bool exists = false;
    DWORD state = 0;
    DWORD startType = 0;
    std::wstring commandLine;
};
serviceState tunnelService();
// Installs and starts the tunnel service with a command line of the test's choosing.
bool installService(const std::wstring& commandLine);
bool stopServiceDirectly();
void removeTunnelService();

// Collects written bytes; waits until a given text has arrived.
class collectingWriter final : public byteWriter {
public:
    error write(std::string_view bytes) override;
    bool waitFor(const std::string& text, DWORD ms);
    std::string bytes();

private:
    std::mutex _mu;
    std::condition_variable _changed;
    std::string _bytes;
};

} // namespace vell::test
