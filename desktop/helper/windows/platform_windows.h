#pragma once

#include "host_windows.h"
#include "roles.h"
#include "stream.h"
#include "transport_windows.h"

#include <windows.h>

namespace vell {

// A standard handle as a byte stream; a closed other end is the end of input.
class handleStream final : public byteReader, public byteWriter {
public:
    explicit handleStream(HANDLE h) : _h(h) {}
    result<std::size_t> read(char* buffer, std::size_t size) override;
    error write(std::string_view bytes) override;

private:
    HANDLE _h;
};

// The arguments after the program name in UTF-8; none when any is not valid UTF-16, which
// is no known command line.
std::vector<std::string> programArguments();

// The roles' view of Windows.
class windowsPlatform final : public platform {
public:
    windowsPlatform(windowsHost& host, brokerStarter& starter) : _host(host), _starter(starter) {}

    result<std::unique_ptr<engine>> newEngine() override;
    result<std::unique_ptr<connection>> transport(const std::vector<std::string>& args) override;
    void watchTermination(connection& c) override;
    void writeOutput(std::string_view bytes) override;

private:
    windowsHost& _host;
    brokerStarter& _starter;
};

} // namespace vell
