#include "vpn/process_tunnel_transport.h"

#include "errors.h"
#include "security/wipe.h"
#include "vpn/helper_answer.h"
#include "vpn/helper_program.h"
#include "vpn/transport_limits.h"
#include "vpn/transport_texts.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QPromise>

#include <algorithm>
#include <exception>
#include <utility>

namespace vell {

namespace {

QByteArray encode(const Json& message) {
    try {
        return json::dump(message);
    } catch (const Json::exception&) {
        throw FormatError(QStringLiteral("tunnel request is not valid UTF-8"));
    }
}

struct WipedOnExit {
    QByteArray& bytes;
    ~WipedOnExit() { wipe(bytes); }
};

} // namespace

ProcessTunnelTransport::ProcessTunnelTransport(QString program,
                                               std::chrono::milliseconds responseLimit,
                                               std::chrono::milliseconds exitGrace)
    : _program(std::move(program)), _responseLimit(responseLimit), _reaper(exitGrace),
      _tail(QtFuture::makeReadyFuture()) {}

ProcessTunnelTransport::~ProcessTunnelTransport() {
    _reset();
}

QCoro::Task<Json> ProcessTunnelTransport::request(Json message) {
    // Queued: this step starts when the previous one has ended, whatever its outcome.
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    const QFuture<void> previous = std::exchange(_tail, done->future());
    co_await previous;

    std::exception_ptr failure;
    Json status;
    try {
        status = co_await _exchange(std::move(message));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) _reset();
    done->finish();
    if (failure) std::rethrow_exception(failure);
    co_return status;
}

QCoro::Task<> ProcessTunnelTransport::close() {
    const QFuture<void> pending = _tail;
    co_await pending;
    _reset();
}

QCoro::Task<Json> ProcessTunnelTransport::_exchange(Json message) {
    // A "connect" request carries the device's private key: no copy outlives the write.
    QByteArray encoded = encode(message);
    wipeTexts(message);
    // The line is made in a block of its own: appending could move the text and leave the old
    // block unwiped.
    QByteArray text(encoded.size() + 1, '\n');
    std::copy(encoded.cbegin(), encoded.cend(), text.begin());
    wipe(encoded);
    const WipedOnExit wiped{text};
    // Checked before any helper starts: a new one would raise an elevation prompt for nothing.
    if (text.size() - 1 > transport_limits::kMaxRequestBytes)
        throw FormatError(transport_texts::tooLarge);
    if (!_process) co_await _reaper.settled();
    _start();
    if (_process->error() == QProcess::FailedToStart) throw TransportError(_process->errorString());
    // The write is buffered; should the child refuse it later (its input closed), what it
    // still writes or the end of its output decides, within the time limit.
    if (!_process->isWritable() || _process->write(text) != text.size())
        throw StateError(transport_texts::stdioNotConnected);

    const QByteArray line = co_await _lines->next(_responseLimit);
    co_return readHelperAnswer(line);
}

void ProcessTunnelTransport::_start() {
    if (_process) return;
    _process = std::make_unique<QProcess>();
    _process->setProgram(
        _program.isEmpty() ? helperProgramPath(QCoreApplication::applicationDirPath()) : _program);
    _process->setArguments({transport_texts::launcherArgument});
    _process->setStandardErrorFile(QProcess::nullDevice());
    prepareHelperStart(*_process);
    _lines = std::make_unique<HelperOutput>(*_process);
    _process->start();
}

void ProcessTunnelTransport::_reset() {
    // The reader goes first, so that nothing of the old session reaches a later request.
    _lines.reset();
    if (_process) _reaper.retire(std::exchange(_process, nullptr));
}

} // namespace vell
