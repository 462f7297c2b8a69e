/*
 * Turns the helper's standard output into lines. Each readyRead drains the process into the
 * LineSplitter and wakes next(). The end of the read channel, the process's exit or a failed start
 * marks the output ended. Each time next() wakes, it checks, in order, for a failed start, a
 * queued line, an overflow and the end, and otherwise waits for the time left.
 */
#include "vpn/helper_output.h"

#include "errors.h"
#include "vpn/transport_limits.h"
#include "vpn/transport_texts.h"

#include <QElapsedTimer>

namespace vell {

namespace {

constexpr qint64 kReadChunk = 16 * 1024;

} // namespace

HelperOutput::HelperOutput(QProcess& process)
    : _process(process), _splitter(transport_limits::kMaxHeldOutputBytes) {
    connect(&process, &QProcess::readyReadStandardOutput, this, [this] {
        _read();
        _wakeup.wake();
    });
    connect(&process, &QProcess::readChannelFinished, this, [this] { _end(); });
    connect(&process, &QProcess::finished, this, [this] { _end(); });
    connect(&process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        _startFailure = _process.errorString();
        _end();
    });
}

void HelperOutput::_read() {
    // Everything is taken out of the process's buffer, also past an overflow, so that a helper
    // that keeps writing cannot grow it.
    while (_process.bytesAvailable() > 0) {
        const QByteArray chunk = _process.read(kReadChunk);
        if (chunk.isEmpty()) break;
        if (!_splitter.feed(chunk)) _overflowed = true;
    }
}

void HelperOutput::_end() {
    // Several of the connected signals can fire; only the first drains and finishes the splitter,
    // turning an unfinished last line into a line.
    if (_ended) return;
    _read();
    _splitter.finish();
    _ended = true;
    _wakeup.wake();
}

QCoro::Task<QByteArray> HelperOutput::next(std::chrono::milliseconds limit) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (!_startFailure.isEmpty()) throw TransportError(_startFailure);
        if (std::optional<QByteArray> line = _splitter.take()) {
            QByteArray taken = std::move(*line);
            co_return taken;
        }
        // Lines queued before the overflow are still handed out before this error.
        if (_overflowed) throw FormatError(QStringLiteral("tunnel helper output line is too long"));
        if (_ended) throw StateError(transport_texts::helperStopped);
        // The limit covers the whole call: with a 5000 ms limit and a wakeup at 1200 ms that
        // brings no line, the next wait is 3800 ms.
        const std::chrono::milliseconds left = limit - std::chrono::milliseconds{clock.elapsed()};
        if (left <= std::chrono::milliseconds{0})
            throw TimeoutError(QStringLiteral("the tunnel helper did not answer in time"));
        co_await _wakeup.next(left);
    }
}

} // namespace vell
