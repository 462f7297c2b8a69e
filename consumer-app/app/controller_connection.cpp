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

// The service answered the registration with a configuration that the app refused: the
// registration exists on the service although the client raised.
bool refusedAfterRegistering(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ProtectionException&) {
        return true;
    } catch (const FormatError&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

QCoro::Task<> AppController::connect(bool switching) {
    if (busy() || _status.isEstablished()) co_return;
    const std::optional<Endpoint> location = selected();
    if (!location || !location->verifiedOnline) {
        _status = _statusOf(VpnPhase::error, controller_texts::notVerified);
        _announce();
        co_return;
    }
    if (!_disclosureAccepted) co_return;

    const quint64 attempt = ++_connectionGeneration;
    const auto superseded = [this, attempt] { return attempt != _connectionGeneration; };
    // The location stays the one taken here, whatever is selected meanwhile.
    const QString endpointId = location->id;
    _status = _statusOf(VpnPhase::awaitingPermission);
    _announce();

    enum class Step { preparing, registering, registered };
    Step step = Step::preparing;
    std::exception_ptr failure;
    try {
        const bool permitted = co_await _adapter.prepare();
        if (superseded()) co_return;
        if (!permitted) {
            _status = _statusOf(VpnPhase::disconnected, controller_texts::permissionRefused);
            _announce();
            co_return;
        }
        _status = _statusOf(switching ? VpnPhase::switching : VpnPhase::connecting);
        _announce();

        const QString publicKey = co_await _adapter.publicKey();
        if (superseded()) co_return;
        step = Step::registering;
        const PeerConfig config = co_await _client.registerPeer(endpointId, publicKey);
        step = Step::registered;
        // A superseded attempt gives its registration back below.
        if (!superseded()) {
            co_await _adapter.connect(config, switching);
            co_return;
        }
    } catch (...) {
        failure = std::current_exception();
    }

    // A registration that answers after the attempt was superseded is given back, and so is the
    // registration of an attempt that failed; the revocation is tried once and its own failure
    // changes nothing. A superseded attempt that failed leaves the service alone: a newer
    // attempt may have registered the same location again.
    const bool registered =
        step == Step::registered || (step == Step::registering && refusedAfterRegistering(failure));
    if (registered && (!failure || !superseded())) {
        try {
            co_await _client.revoke(endpointId);
        } catch (...) {
        }
    }
    if (superseded() || !failure) co_return;
    _status = _statusOf(VpnPhase::error, connectFailureText(failure));
    _announce();
}

QCoro::Task<> AppController::disconnect() {
    const quint64 generation = ++_connectionGeneration;
    // Once a newer operation has taken over, this one neither writes the status nor revokes a
    // registration that the newer one may have made again.
    const auto superseded = [this, generation] { return generation != _connectionGeneration; };
    const std::optional<QString> revoked =
        _status.endpointId ? _status.endpointId : _selectedEndpointId;
    _status = _statusOf(VpnPhase::disconnecting);
    _announce();

    bool failed = false;
    try {
        co_await _adapter.disconnect();
        if (superseded()) co_return;
        _status = _statusOf(VpnPhase::disconnected);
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
        _status = reported && reported->phase == VpnPhase::disconnected
                      ? _statusOf(VpnPhase::disconnected, controller_texts::cleanupPending)
                      : _statusOf(VpnPhase::error, controller_texts::stopUnconfirmed);
    }
    _announce();
}

} // namespace vell
