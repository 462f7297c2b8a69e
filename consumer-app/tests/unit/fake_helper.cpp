// A stand-in for the tunnel helper's launcher, driven by environment variables set by the test:
//   VELL_FAKE_HELPER_MODE   what to do (below); "answer" when unset
//   VELL_FAKE_HELPER_LOG    file to which "start PID" and, at the end of input, "eof PID" are
//                           appended
//   VELL_FAKE_HELPER_RAW    hex bytes written by "raw" and "fail-start"; a '|' in it flushes
//                           and pauses 200 ms
//   VELL_FAKE_HELPER_DELAY  milliseconds "late" waits before each answer
// Modes:
//   answer       answers the n-th line with a status whose "message" is n, whose "line" is the
//                line read and whose "queued" tells whether more input was already waiting
//   raw          answers every line with VELL_FAKE_HELPER_RAW
//   late         "answer", after the delay
//   exit         reads one line and exits without answering
//   once         answers one line, then exits
//   fail-start   writes VELL_FAKE_HELPER_RAW at once and exits with status 1
//   flood-stderr writes 64 MiB to standard error, then behaves as "answer"
//   endless      reads one line, then writes one line without end until its input ends
//   linger       "answer", but ignores the end of input and SIGTERM
//   slow-exit    "answer", then after the end of input waits the delay, appends "exit PID"
//                and exits
//   tunnel       answers as the broker does for a tunnel that comes up at once: "hello" and
//                "disconnect" with disconnected, "connect" with connecting and "status" with
//                connected and a handshake time, both for the location last connected
#include <nlohmann/json.hpp>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void log(const std::string& event) {
    const std::string path = environment("VELL_FAKE_HELPER_LOG");
    if (path.empty()) return;
    std::ofstream(path, std::ios::app) << event << ' ' << getpid() << '\n';
}

void pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the hex bytes, flushing and pausing at each '|'.
void writeRaw(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i < hex.size();) {
        if (hex[i] == '|') {
            writeAll(STDOUT_FILENO, bytes);
            bytes.clear();
            pause(200);
            ++i;
            continue;
        }
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        i += 2;
    }
    writeAll(STDOUT_FILENO, bytes);
}

// Standard input as lines, with a look at whether more has arrived.
class Input {
public:
    bool line(std::string& out) {
        for (;;) {
            const auto end = _buffer.find('\n');
            if (end != std::string::npos) {
                out = _buffer.substr(0, end);
                _buffer.erase(0, end + 1);
                return true;
            }
            char chunk[4096];
            const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
            if (n <= 0) return false;
            _buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }
    // True once standard input has ended; reads what is waiting without blocking.
    bool ended() {
        pollfd fd{STDIN_FILENO, POLLIN, 0};
        if (poll(&fd, 1, 0) != 1) return false;
        char chunk[4096];
        const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
        if (n > 0) _buffer.append(chunk, static_cast<std::size_t>(n));
        return n <= 0;
    }
    bool waiting() const {
        pollfd fd{STDIN_FILENO, POLLIN, 0};
        return !_buffer.empty() || (poll(&fd, 1, 0) == 1 && (fd.revents & POLLIN));
    }

private:
    std::string _buffer;
};

void answer(int count, const std::string& line, bool queued) {
    const nlohmann::json response = {{"ok", true},
                                     {"status",
                                      {{"phase", "disconnected"},
                                       {"message", std::to_string(count)},
                                       {"line", line},
                                       {"queued", queued}}}};
    writeAll(STDOUT_FILENO, response.dump() + "\n");
}

// The broker's answer to one request line, for a tunnel that comes up at once.
std::string tunnelAnswer(const std::string& line, std::string& endpointId) {
    const nlohmann::json request = nlohmann::json::parse(line);
    const std::string operation = request.at("operation");
    nlohmann::json status = {{"phase", "disconnected"}};
    if (operation == "connect") {
        endpointId = request.at("config").at("endpoint_id");
        status = {{"phase", "connecting"}, {"endpoint_id", endpointId}};
    } else if (operation == "status") {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        status = {
            {"phase", "connected"},
            {"endpoint_id", endpointId},
            {"handshake_at", std::chrono::duration_cast<std::chrono::seconds>(now).count() * 1000}};
    }
    return nlohmann::json{{"ok", true}, {"status", status}}.dump() + "\n";
}

} // namespace

int main(int argc, char** argv) {
    // The launcher role is the only one the app starts.
    if (argc != 2 || std::string(argv[1]) != "--stdio-launcher") return 2;
    const std::string mode = environment("VELL_FAKE_HELPER_MODE");
    log("start");
    if (mode == "fail-start") {
        writeRaw(environment("VELL_FAKE_HELPER_RAW"));
        return 1;
    }
    if (mode == "linger") signal(SIGTERM, SIG_IGN);
    if (mode == "flood-stderr") {
        const std::string block(1 << 20, 'e');
        for (int i = 0; i < 64; ++i)
            writeAll(STDERR_FILENO, block);
    }

    Input input;
    std::string line;
    std::string endpointId;
    for (int count = 1; input.line(line); ++count) {
        if (mode == "exit") return 0;
        if (mode == "tunnel") {
            writeAll(STDOUT_FILENO, tunnelAnswer(line, endpointId));
            continue;
        }
        if (mode == "endless") {
            const std::string block(4096, 'a');
            while (writeAll(STDOUT_FILENO, block) && !input.ended()) {
            }
            log("eof");
            return 0;
        }
        if (mode == "raw") {
            writeRaw(environment("VELL_FAKE_HELPER_RAW"));
            continue;
        }
        if (mode == "late") pause(std::stoi(environment("VELL_FAKE_HELPER_DELAY")));
        // Long enough for a second request line to arrive if the transport did not wait.
        pause(20);
        answer(count, line, input.waiting());
        if (mode == "once") return 0;
    }
    log("eof");
    if (mode == "slow-exit") {
        pause(std::stoi(environment("VELL_FAKE_HELPER_DELAY")));
        log("exit");
    }
    if (mode == "linger")
        for (;;)
            pause(1000);
    return 0;
}
