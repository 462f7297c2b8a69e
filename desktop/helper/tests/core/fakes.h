/*
 * Test doubles shared by the helper's core tests: a scripted engine that logs every call, a clock
 * the test moves by hand, an in-memory reader and writer that stand in for the app's pipe, and a
 * key check with a fixed answer. Each fake guards its state with its own mutex, so a test thread
 * and the code under test can use it at the same time. A test fills the reader with push and ends
 * it with finish, then inspects the writer's lines and the engine's recorded calls. Reads block
 * until data or finish arrives, so input that is never finished keeps a reader waiting.
 */
#pragma once

#include "clock.h"
#include "config.h"
#include "crypto.h"
#include "engine.h"
#include "protocol.h"
#include "stream.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace vell {

// Readable failure messages for the protocol records.
inline void PrintTo(const status& s, std::ostream* os) {
    *os << encodeResponse({true, s});
}
// googletest finds these overloads through the type's namespace; the status overload wraps its
// status in an ok response, so both print as the wire line.
inline void PrintTo(const response& r, std::ostream* os) {
    *os << encodeResponse(r);
}

} // namespace vell

namespace vell::test {

// Gives the same answer for every private key, true by default, so validation can run without real
// key checks.
class acceptingX25519 final : public x25519 {
public:
    explicit acceptingX25519(bool accept = true) : _accept(accept) {}
    bool acceptsPrivateKey(const keyBytes32&) const override { return _accept; }

private:
    bool _accept;
};

// A scripted engine: each call is recorded, failures and handshake values are set by the test.
class fakeEngine final : public engine {
public:
    void close() override {
        std::lock_guard lock(mu);
        calls.push_back("close");
    }
    // Fails with handshakeError when the test has set one; otherwise reports handshakeAt, which a
    // test may change under mu while serve runs.
    result<std::int64_t> handshake() override {
        std::lock_guard lock(mu);
        calls.push_back("handshake");
        if (!handshakeError.empty()) return result<std::int64_t>::failure(handshakeError);
        return {handshakeAt, {}};
    }
    // Records the endpoint ID with the call so a test can tell which configuration was started; an
    // empty startError means success.
    error start(const peerConfig& config) override {
        std::lock_guard lock(mu);
        calls.push_back("start " + config.EndpointID);
        return startError;
    }
    // Takes one queued error per call, so a queue of two errors makes the first two stops fail and
    // every later one succeed.
    error stop() override {
        std::lock_guard lock(mu);
        calls.push_back("stop");
        if (!stopErrors.empty()) {
            error e = stopErrors.front();
            stopErrors.pop_front();
            return e;
        }
        return {};
    }

    // Returns a copy taken under the lock, so it can be read while another thread keeps calling
    // the engine.
    std::vector<std::string> recorded() {
        std::lock_guard lock(mu);
        return calls;
    }
    // Counts exact matches only; start entries carry their endpoint ID, so count("start") finds
    // none of them.
    std::size_t count(const std::string& call) {
        std::lock_guard lock(mu);
        std::size_t n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }

    // Public so that a test can hold it while changing handshakeAt from its own thread.
    std::mutex mu;
    std::vector<std::string> calls;
    std::deque<error> stopErrors; // consumed one per stop; empty means success
    error startError;
    error handshakeError;
    std::int64_t handshakeAt = 0;
};

// A settable clock; wall and monotonic readings advance together.
class fakeClock final : public helperClock {
public:
    // Fixed starting readings keep results independent of the machine's clock.
    fakeClock() {
        current.wall = std::chrono::system_clock::time_point{std::chrono::seconds{1'800'000'000}};
        current.mono = std::chrono::steady_clock::time_point{std::chrono::hours{1000}};
    }
    instant now() const override {
        std::lock_guard lock(mu);
        return current;
    }
    // Both readings move by the same amount, so wall and monotonic time stay in step.
    void advance(std::chrono::milliseconds d) {
        std::lock_guard lock(mu);
        current.wall += d;
        current.mono += d;
    }
    // Floors the wall reading to whole seconds since the epoch; tests feed this to the engine as a
    // handshake time.
    std::int64_t unixSeconds() const {
        std::lock_guard lock(mu);
        return std::chrono::floor<std::chrono::seconds>(current.wall.time_since_epoch()).count();
    }

    mutable std::mutex mu;
    instant current;
};

// An in-memory pipe: the test pushes bytes and closes; reads block until then.
class memoryReader final : public byteReader {
public:
    // Appends under the lock and wakes blocked readers after releasing it.
    void push(const std::string& bytes) {
        {
            std::lock_guard lock(_mu);
            _data += bytes;
        }
        _ready.notify_all();
    }
    // With an error, reads fail with it once buffered data is drained; without one they then
    // return 0 bytes.
    void finish(error why = {}) {
        {
            std::lock_guard lock(_mu);
            _closed = true;
            _failure = std::move(why);
        }
        _ready.notify_all();
    }
    // Buffered bytes are always returned before the end or failure, at most chunk bytes at a time:
    // with chunk 7 and 20 bytes buffered, reads give 7, 7 and 6, then 0 or the failure once finish
    // was called.
    result<std::size_t> read(char* buffer, std::size_t size) override {
        std::unique_lock lock(_mu);
        _ready.wait(lock, [this] { return !_data.empty() || _closed; });
        if (_data.empty()) {
            if (!_failure.empty()) return result<std::size_t>::failure(_failure);
            return {0, {}};
        }
        // Small reads exercise the line splitting across chunk borders.
        const std::size_t n = std::min({size, _data.size(), chunk});
        _data.copy(buffer, n);
        _data.erase(0, n);
        return {n, {}};
    }

    // A value of 0 would make every read with data return 0 bytes.
    std::size_t chunk = 7;

private:
    std::mutex _mu;
    std::condition_variable _ready;
    std::string _data;
    bool _closed = false;
    error _failure;
};

class memoryWriter final : public byteWriter {
public:
    // failAfter 0 refuses the write and keeps nothing; a positive count is spent by each kept
    // write, so 1 keeps the first write and refuses the second; -1 never changes. Each kept write
    // wakes waitLines.
    error write(std::string_view bytes) override {
        std::lock_guard lock(_mu);
        if (failAfter == 0) return "broken pipe";
        if (failAfter > 0) --failAfter;
        _out += bytes;
        _written.notify_all();
        return {};
    }
    // A trailing piece without a line feed is left out, and a carriage return before the line feed
    // stays in its line.
    std::vector<std::string> lines() {
        std::lock_guard lock(_mu);
        std::vector<std::string> result;
        std::size_t start = 0;
        for (std::size_t lf; (lf = _out.find('\n', start)) != std::string::npos; start = lf + 1)
            result.push_back(_out.substr(start, lf - start));
        return result;
    }
    // Waits until `n` lines have been written.
    bool waitLines(std::size_t n) {
        std::unique_lock lock(_mu);
        // Returns false after ten seconds, so a stalled loop fails the test instead of hanging it.
        return _written.wait_for(lock, std::chrono::seconds(10), [&] {
            return static_cast<std::size_t>(std::count(_out.begin(), _out.end(), '\n')) >= n;
        });
    }
    // The whole output, including any unterminated last piece.
    std::string raw() {
        std::lock_guard lock(_mu);
        return _out;
    }

    int failAfter = -1; // writes that succeed before every later one fails; -1 never fails

private:
    std::mutex _mu;
    std::condition_variable _written;
    std::string _out;
};

} // namespace vell::test
