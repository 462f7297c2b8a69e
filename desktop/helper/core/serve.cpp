/*
 * Runs the broker session. serve first stops any leftover tunnel, then reads requests line by
 * line, answers each through the controller and writes one JSON line back. Meanwhile a monitor
 * thread calls poll on a fixed tick. The two threads touch the controller only under its lock.
 * Every exit, including a failed cleanup, ends with stopLocked and engine close.
 */
#include "serve.h"

#include "config.h"
#include "controller.h"
#include "protocol.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <thread>
#include <vector>

namespace vell {
namespace {

// Calls poll once a second until stopped. Ticks that fall while poll waits for the controller's
// lock are not queued: at most one is pending, as with a one-slot ticker.
class monitor {
public:
    monitor(controller& c, const helperClock& clock, std::chrono::milliseconds tick)
        : _thread([this, &c, &clock, tick] { run(c, clock, tick); }) {}
    monitor(const monitor&) = delete;
    monitor& operator=(const monitor&) = delete;
    ~monitor() { stop(); }

    void stop() {
        {
            std::lock_guard lock(_mu);
            _done = true;
        }
        _wake.notify_all();
        if (_thread.joinable()) _thread.join();
    }

private:
    void run(controller& c, const helperClock& clock, std::chrono::milliseconds tick) {
        auto due = std::chrono::steady_clock::now() + tick;
        std::unique_lock lock(_mu);
        while (!_wake.wait_until(lock, due, [this] { return _done; })) {
            // Unlocked during poll so stop() can set _done meanwhile; its join then waits for poll
            // to return.
            lock.unlock();
            c.poll(clock.now());
            lock.lock();
            due += tick;
            const auto now = std::chrono::steady_clock::now();
            // Skips missed ticks. With a 1000 ms tick, due at 2000 and poll ending at 4500, due
            // becomes 4000, so one tick fires at once and the next is due at 5000.
            if (due <= now) due += (now - due) / tick * tick;
        }
    }

    std::mutex _mu;
    std::condition_variable _wake;
    bool _done = false;
    // Declared last so the mutex, condition and flag are built before the thread starts running.
    std::thread _thread;
};

// Splits the input into lines within a bounded buffer. Consumed bytes are wiped, since
// "connect" lines carry the device's private key.
class lineReader {
public:
    explicit lineReader(byteReader& r) : _reader(r), _buf(lineBufferStart) {}
    lineReader(const lineReader&) = delete;
    lineReader& operator=(const lineReader&) = delete;
    ~lineReader() { wipe(_buf.data(), _buf.size()); }

    // The next line without its ending; none at the end of input; or a read failure.
    result<std::optional<std::string>> next() {
        for (;;) {
            const auto begin = _buf.begin();
            const auto lf = std::find(begin, begin + static_cast<std::ptrdiff_t>(_len), '\n');
            if (lf != begin + static_cast<std::ptrdiff_t>(_len))
                return take(static_cast<std::size_t>(lf - begin), 1);
            if (_eof) {
                if (_len == 0) return {};
                return take(_len, 0);
            }
            if (_len == _buf.size()) {
                // The buffer doubles from 4096 to 16384 bytes; a full buffer of that size with no
                // LF fails.
                if (_buf.size() >= lineBufferMax) return failure(serveErrors::lineTooLong);
                grow();
            }
            const auto got = _reader.read(_buf.data() + _len, _buf.size() - _len);
            if (!got.ok()) return failure(got.err);
            if (got.value == 0) _eof = true;
            _len += got.value;
        }
    }

private:
    using outcome = result<std::optional<std::string>>;
    static outcome failure(error why) { return outcome::failure(std::move(why)); }

    outcome take(std::size_t size, std::size_t ending) {
        std::size_t content = size;
        // A CR before the LF is dropped too: "abc\r\n" yields abc.
        if (content > 0 && _buf[content - 1] == '\r') --content;
        outcome out;
        out.value.emplace(_buf.data(), content);
        const std::size_t used = size + ending;
        std::memmove(_buf.data(), _buf.data() + used, _len - used);
        // Overwrites the tail left behind by the shift. With _len 10 and 4 bytes used, six bytes
        // move forward and bytes 6 to 9 are overwritten.
        wipe(_buf.data() + (_len - used), used);
        _len -= used;
        return out;
    }

    void grow() {
        std::vector<char> bigger(std::min(_buf.size() * 2, lineBufferMax));
        std::copy(_buf.begin(), _buf.end(), bigger.begin());
        // The old buffer is overwritten before the vector frees it.
        wipe(_buf.data(), _buf.size());
        _buf.swap(bigger);
    }

    byteReader& _reader;
    std::vector<char> _buf;
    std::size_t _len = 0;
    bool _eof = false;
};

response answer(controller& c, std::string& line) {
    auto req = decodeRequest(line);
    wipe(line);
    // An undecodable line still gets an answer, and the loop goes on.
    if (!req.ok()) return {false, {texts::phaseError, {}, 0, texts::invalidRequest}};
    response r = c.handle(req.value.operation, req.value.config);
    // The decoded secrets are wiped once the controller has used them.
    if (req.value.config) req.value.config->wipeSecrets();
    return r;
}

error loop(controller& c, byteReader& reader, byteWriter& writer, const serveOptions& options) {
    monitor ticks(c, *options.clock, options.tick);
    lineReader lines(reader);
    for (;;) {
        auto line = lines.next();
        if (!line.ok()) return line.err;
        // End of input ends the session with no error.
        if (!line.value) return {};
        const response r = answer(c, *line.value);
        if (!writer.write(encodeResponse(r) + "\n").empty()) return serveErrors::connectionClosed;
    }
}

} // namespace

error serve(byteReader& reader, byteWriter& writer, engine& e, const serveOptions& options) {
    controller c(e, *options.clock, *options.crypto);
    const auto finish = [&](error why) {
        {
            std::lock_guard lock(c.mutex());
            c.stopLocked();
        }
        e.close();
        return why;
    };
    bool cleaned = false;
    {
        std::lock_guard lock(c.mutex());
        // A tunnel left from before is stopped first; if that fails, no request is read.
        cleaned = c.stopLocked().empty();
    }
    if (!cleaned) return finish(serveErrors::cleanupFailed);
    // loop() has joined the monitor by the time it returns.
    return finish(loop(c, reader, writer, options));
}

} // namespace vell
