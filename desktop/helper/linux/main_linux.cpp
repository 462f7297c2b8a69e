/*
 * Entry point: sets up signal handling, then runs helperMain with every argument after the program
 * name and the Linux platform.
 */
#include "platform_linux.h"

#include <csignal>
#include <string>
#include <vector>

#include <pthread.h>

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    const sigset_t blocked = vell::terminationSignals();
    ::pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
    const std::vector<std::string> args(argv + 1, argv + argc);
    vell::linuxPlatform p;
    return vell::helperMain(args, p);
}
