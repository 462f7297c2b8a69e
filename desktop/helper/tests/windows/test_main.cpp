// The Windows test program. A few extra command lines make it a helper process for the tests
// that need a second process running this same executable.
#include "engine_windows.h"
#include "pipe_windows.h"
#include "security_windows.h"
#include "test_support.h"
#include "text_windows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

// Holds the global mutex through an engine until killed.
int holdEngine(const char* helperExe) {
    vell::test::testHost host(vell::widen(helperExe).value);
    auto e = vell::newWindowsEngine(host);
    std::cout << (e.ok() ? "held" : e.err) << std::endl;
    Sleep(INFINITE);
    return 0;
}

// Serves one pipe connection as a launcher would, echoing what arrives.
int servePipe(const char* name) {
    auto sid = vell::currentUserSid();
    auto listener = vell::pipeListener::create(vell::widen(name).value, vell::pipeSddl(sid.value));
    if (!listener.ok()) return 2;
    auto c = listener.value->accept(std::chrono::seconds(20));
    if (!c.ok()) return 3;
    char buffer[4096];
    for (;;) {
        auto got = c.value->reader().read(buffer, sizeof buffer);
        if (!got.ok() || got.value == 0) return 0;
        if (!c.value->writer().write({buffer, got.value}).empty()) return 4;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--hold-engine") == 0) return holdEngine(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--serve-pipe") == 0) return servePipe(argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "--idle") == 0) {
        Sleep(INFINITE);
        return 0;
    }
    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    // Wine can hang in the exit of a process whose children used the service manager; the
    // results are written by now.
    std::cout.flush();
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    return status;
}
