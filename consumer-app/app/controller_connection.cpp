#include "controller.h"

#include "controller_texts.h"
#include "errors.h"

namespace vell {

namespace {

QString connectFailureText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException& error) {
        return error.message;
    } catch (const ProtectionException&) {
        return controller_texts::shieldFailed;
    } catch (...) {
        return controller_texts::tunnelFailed;
    }
}

// Counts an operation for as long as its coroutine runs.
class RunningOperation {
public:
    explicit RunningOperation(int& count) : _count(++count) {}
    ~RunningOperation() { --_count; }
    RunningOperation(const RunningOperation&) = delete;
    RunningOperation& operator=(const RunningOperation&) = delete;

private:
    int& _count;
};

} // namespace

QCoro::Task<> AppController::connect(bool switching) {
    const RunningOperation running(_operationsRunning);
    if (busy() || status().isEstablished()) co_return;
    const std::optional<Endpoint> location = selected();
    if (!location || !location->verifiedOnline) {
        _setStatus(_statusOf(VpnPhase::error, controller_texts::notVerified));
        _announce();
        co_return;
    }
    if (!disclosureAccepted()) co_return;

    const quint64 attempt = ++_connectionGeneration;
    _runningOperation = attempt;
    // The location stays the one taken here, whatever is selected meanwhile.
    co_await _attempt(attempt, location->id, switching);
    _endOperation(attempt);
}

QCoro::Task<> AppController::_attempt(quint64 attempt, QString endpointId, bool switching) {
    const auto superseded = [this, attempt] { return attempt != _connectionGeneration; };
    _setStatus(_statusOf(VpnPhase::awaitingPermission));
    _announce();

    bool registering = false; // the registration (with its session step) has started
    bool handedOver = false;  // the configuration went to the back end
    bool prepared = false;    // the back end granted a session
    std::exception_ptr failure;
    try {
        const bool permitted = co_await _adapter.prepare();
        if (superseded()) co_return;
        prepared = permitted;
        if (!permitted) {
            _setStatus(_statusOf(VpnPhase::disconnected, controller_texts::permissionRefused));
            _announce();
            co_return;
        }
        _setStatus(_statusOf(switching ? VpnPhase::switching : VpnPhase::connecting));
        _announce();

        const QString publicKey = co_await _adapter.publicKey();
        if (superseded()) co_return;
        _registrations.insert(endpointId, attempt);
        registering = true;
        const PeerConfig config = co_await _client.registerPeer(endpointId, publicKey);
        if (!superseded()) {
            handedOver = true;
            co_await _adapter.connect(config, switching);
            co_return;
        }
    } catch (...) {
        failure = std::current_exception();
    }

    // Once the registration request may have gone out, any failure (or a late answer) can
    // leave a peer on the service; with no session held, the failure came from the enrolment
    // before it. Such a registration is given back once, by the attempt that sent it, unless a
    // newer attempt has registered the same location since (revoking would take that one's
    // peer), or a disconnect took over after the configuration had reached the back end (the
    // disconnect revokes it). The revocation's own failure changes nothing.
    const bool sent = registering && _client.session().has_value();
    const bool giveBack =
        sent && _registrations.value(endpointId) == attempt && !(handedOver && superseded());
    if (giveBack) {
        _registrations.remove(endpointId);
        try {
            co_await _client.revoke(endpointId);
        } catch (...) {
        }
    }
    if (superseded() || !failure) co_return;
    // Failed before the configuration reached the back end: the helper session that prepare
    // opened would otherwise idle (elevated) until the next disconnect.
    if (!handedOver && prepared) {
        try {
            co_await _adapter.disconnect();
        } catch (...) {
        }
        if (superseded()) co_return;
    }
    _setStatus(_statusOf(VpnPhase::error, connectFailureText(failure)));
    _announce();
}

QCoro::Task<> AppController::disconnect() {
    const RunningOperation running(_operationsRunning);
    co_await _disconnecting.run([this] { return _disconnect(); });
}

QCoro::Task<> AppController::_disconnect() {
    const quint64 generation = ++_connectionGeneration;
    _runningOperation = generation;
    co_await _stop(generation);
    _endOperation(generation);
}

QCoro::Task<> AppController::checkStatus() {
    if (!status().isEstablished() || busy()) co_return;
    const quint64 generation = _connectionGeneration;
    std::optional<VpnStatus> reported;
    try {
        const VpnStatus answer = co_await _adapter.getStatus();
        reported = answer;
    } catch (...) {
    }
    // A connect or disconnect that started meanwhile has the newer word.
    if (generation != _connectionGeneration || _runningOperation == _connectionGeneration)
        co_return;
    if (!reported) {
        _setStatus(_statusOf(VpnPhase::error, controller_texts::serviceUnavailable));
    } else {
        // A connected report without a handshake is not a connection.
        if (reported->phase == VpnPhase::connected && !reported->handshakeAt) co_return;
        _setStatus(*reported);
    }
    _announce();
}

QCoro::Task<> AppController::_stop(quint64 generation) {
    // Once a newer operation has taken over, this one neither writes the status nor revokes a
    // registration that the newer one may have made again.
    const auto superseded = [this, generation] { return generation != _connectionGeneration; };
    const std::optional<QString> revoked =
        status().endpointId ? status().endpointId : selectedEndpointId();
    _setStatus(_statusOf(VpnPhase::disconnecting));
    _announce();

    bool failed = false;
    try {
        co_await _adapter.disconnect();
        if (superseded()) co_return;
        _setStatus(_statusOf(VpnPhase::disconnected));
        if (revoked) co_await _client.revoke(*revoked);
    } catch (...) {
        failed = true;
    }
    if (superseded()) co_return;

    if (failed) {
        std::optional<VpnStatus> reported;
        try {
            const VpnStatus answer = co_await _adapter.getStatus();
            reported = answer;
        } catch (...) {
        }
        if (superseded()) co_return;
        // An unreadable status cannot confirm the stop either.
        _setStatus(reported && reported->phase == VpnPhase::disconnected
                       ? _statusOf(VpnPhase::disconnected, controller_texts::cleanupPending)
                       : _statusOf(VpnPhase::error, controller_texts::stopUnconfirmed));
    }
    _announce();
}

} // namespace vell
