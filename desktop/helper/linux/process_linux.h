#pragma once

#include "result.h"
#include "tool_result.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace vell {

// The standard streams a started program gets; -1 is the null device.
struct stdioFds {
    int in = -1;
    int out = -1;
    int err = -1;
};

// A started child. It is not killed on destruction: a tunnel daemon may outlive its broker.
class childProcess {
public:
    childProcess() = default;
    childProcess(pid_t pid, int pidfd) : _pid(pid), _pidfd(pidfd) {}
    childProcess(childProcess&& other) noexcept;
    childProcess& operator=(childProcess&& other) noexcept;
    childProcess(const childProcess&) = delete;
    childProcess& operator=(const childProcess&) = delete;
    ~childProcess();

    bool running() const { return _pid > 0 && !_exited; }
    pid_t pid() const { return _pid; }
    // Readable once the child has exited; for poll().
    int pidfd() const { return _pidfd; }
    // Waits at most `limit` for the exit and reaps the child; true when it has exited.
    bool waitExit(std::chrono::milliseconds limit);
    // The wait status after waitExit returned true.
    int status() const { return _status; }
    void signal(int sig) const;

private:
    void release();

    pid_t _pid = -1;
    int _pidfd = -1;
    bool _exited = false;
    int _status = 0;
};

// Starts a program by absolute path with a fixed environment, its own session, default
// signal handling and an empty signal mask, and no descriptors but its three streams.
result<childProcess> spawnProcess(const std::string& path, const std::vector<std::string>& args,
                                  stdioFds io);

// Runs a tool to its end, feeding it `input` and draining its output and error streams together
// so that neither can fill up; killed when the limit passes. Gives the standard output; more
// than toolOutputMax fails the run.
result<std::string> runTool(const std::string& path, const std::vector<std::string>& args,
                            std::string_view input = {},
                            std::chrono::milliseconds limit = toolTimeLimit);

} // namespace vell
