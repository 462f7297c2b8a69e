#pragma once

#include "clock.h"
#include "config.h"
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
inline void PrintTo(const response& r, std::ostream* os) {
    *os << encodeResponse(r);
}

} // namespace vell

namespace vell::testing {

inline constexpr const char* devicePrivateKey = "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA=";
inline constexpr const char* serverPublicKey = "ZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXp7fH1+f4CBgoM=";

inline peerConfig validConfig(std::string endpointId = "vpn-de-fra-1") {
    peerConfig c;
    c.EndpointID = std::move(endpointId);
    c.Endpoint = "198.51.100.1:51820";
    c.ServerPublicKey = serverPublicKey;
    c.Address = "10.70.9.2/32";
    c.IPv6Address = "fd70::9:2/128";
    c.DNS = {"10.70.9.1"};
    c.AllowedRoutes = {"0.0.0.0/0", "::/0"};
    c.MTU = 1280;
    c.Keepalive = 25;
    c.PrivateKey = devicePrivateKey;
    return c;
}

// The JSON line the app sends for a connect with validConfig().
inline std::string connectLine(const std::string& endpointId = "vpn-de-fra-1") {
    return std::string(R"({"operation":"connect","config":{"endpoint_id":")") + endpointId +
           R"(","endpoint":"198.51.100.1:51820","server_public_key":")" + serverPublicKey +
           R"(","address":"10.70.9.2/32","ipv6_address":"fd70::9:2/128","dns":["10.70.9.1"],)" +
           R"("allowed_routes":["0.0.0.0/0","::/0"],"mtu":1280,"persistent_keepalive":25,)" +
           R"("private_key":")" + devicePrivateKey + R"("}})";
}

class acceptingX25519 final : public x25519 {
public:
    explicit acceptingX25519(bool accept = true) : accept_(accept) {}
    bool acceptsPrivateKey(const keyBytes32&) const override { return accept_; }

private:
    bool accept_;
};

// A scripted engine: each call is recorded, failures and handshake values are set by the test.
class fakeEngine final : public engine {
public:
    void close() override {
        std::lock_guard lock(mu);
        calls.push_back("close");
    }
    result<std::int64_t> handshake() override {
        std::lock_guard lock(mu);
        calls.push_back("handshake");
        if (!handshakeError.empty()) return result<std::int64_t>::failure(handshakeError);
        return {handshakeAt, {}};
    }
    error start(const peerConfig& config) override {
        std::lock_guard lock(mu);
        calls.push_back("start " + config.EndpointID);
        return startError;
    }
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

    std::vector<std::string> recorded() {
        std::lock_guard lock(mu);
        return calls;
    }
    std::size_t count(const std::string& call) {
        std::lock_guard lock(mu);
        std::size_t n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }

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
    fakeClock() {
        current.wall = std::chrono::system_clock::time_point{std::chrono::seconds{1'800'000'000}};
        current.mono = std::chrono::steady_clock::time_point{std::chrono::hours{1000}};
    }
    instant now() const override {
        std::lock_guard lock(mu);
        return current;
    }
    void advance(std::chrono::milliseconds d) {
        std::lock_guard lock(mu);
        current.wall += d;
        current.mono += d;
    }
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
    void push(const std::string& bytes) {
        {
            std::lock_guard lock(mu_);
            data_ += bytes;
        }
        ready_.notify_all();
    }
    void finish(error why = {}) {
        {
            std::lock_guard lock(mu_);
            closed_ = true;
            failure_ = std::move(why);
        }
        ready_.notify_all();
    }
    result<std::size_t> read(char* buffer, std::size_t size) override {
        std::unique_lock lock(mu_);
        ready_.wait(lock, [this] { return !data_.empty() || closed_; });
        if (data_.empty()) {
            if (!failure_.empty()) return result<std::size_t>::failure(failure_);
            return {0, {}};
        }
        // Small reads exercise the line splitting across chunk borders.
        const std::size_t n = std::min({size, data_.size(), chunk});
        data_.copy(buffer, n);
        data_.erase(0, n);
        return {n, {}};
    }

    std::size_t chunk = 7;

private:
    std::mutex mu_;
    std::condition_variable ready_;
    std::string data_;
    bool closed_ = false;
    error failure_;
};

class memoryWriter final : public byteWriter {
public:
    error write(std::string_view bytes) override {
        std::lock_guard lock(mu_);
        if (failAfter == 0) return "broken pipe";
        if (failAfter > 0) --failAfter;
        out_ += bytes;
        written_.notify_all();
        return {};
    }
    std::vector<std::string> lines() {
        std::lock_guard lock(mu_);
        std::vector<std::string> result;
        std::size_t start = 0;
        for (std::size_t lf; (lf = out_.find('\n', start)) != std::string::npos; start = lf + 1)
            result.push_back(out_.substr(start, lf - start));
        return result;
    }
    // Waits until `n` lines have been written.
    bool waitLines(std::size_t n) {
        std::unique_lock lock(mu_);
        return written_.wait_for(lock, std::chrono::seconds(10), [&] {
            return static_cast<std::size_t>(std::count(out_.begin(), out_.end(), '\n')) >= n;
        });
    }
    std::string raw() {
        std::lock_guard lock(mu_);
        return out_;
    }

    int failAfter = -1; // writes that succeed before every later one fails; -1 never fails

private:
    std::mutex mu_;
    std::condition_variable written_;
    std::string out_;
};

} // namespace vell::testing
