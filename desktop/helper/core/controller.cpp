/*
 * Serialises client requests and periodic polls under one mutex and holds the status reported
 * back. A connect validates the config, stops any running tunnel, starts the engine and enters
 * connecting. poll then moves between connecting and connected from the engine's handshake time
 * and stops the tunnel once no fresh handshake has come before a deadline.
 */
#include "controller.h"

namespace vell {
namespace {

// Flooring rounds times before the epoch down rather than toward zero.
std::int64_t unixSeconds(std::chrono::system_clock::time_point t) {
    return std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count();
}

status errorStatus(const char* message) {
    return {texts::phaseError, {}, 0, message};
}

} // namespace

// Hello and status succeed only without a config; any other failure while disconnected answers
// "unsupported request" instead of the plain state.
response controller::handle(const std::string& operation, const std::optional<peerConfig>& config) {
    std::lock_guard lock(_mu);
    bool ok = false;
    if (operation == texts::opHello || operation == texts::opStatus) {
        ok = !config;
    } else if (operation == texts::opConnect) {
        if (!config || !config->validate(_crypto).empty())
            return {false, errorStatus(texts::invalidConfig)};
        // If stopping the old tunnel fails, state stays at stopUnconfirmed and ok stays false, so
        // nothing new starts over an unconfirmed tunnel.
        if (stopLocked().empty()) {
            _started = _clock.now();
            _lastOK.reset();
            _lastHS = 0;
            if (_engine.start(*config).empty()) {
                _state = {texts::phaseConnecting, config->EndpointID, 0, {}};
                ok = true;
            } else {
                // After a failed start the engine is stopped again, and the error text tells
                // whether that cleanup was confirmed.
                const bool cleaned = _engine.stop().empty();
                _state = errorStatus(cleaned ? texts::startFailed : texts::startCleanupFailed);
            }
        }
    } else if (operation == texts::opDisconnect) {
        ok = !config && stopLocked().empty();
    }
    if (!ok && _state.Phase == texts::phaseDisconnected)
        return {false, errorStatus(texts::unsupportedRequest)};
    return {ok, _state};
}

// Only a confirmed stop resets the state to the default status; otherwise the state reports the
// stop as unconfirmed.
error controller::stopLocked() {
    error err = _engine.stop();
    if (!err.empty()) {
        _state = errorStatus(texts::stopUnconfirmed);
        return err;
    }
    _state = status{};
    _lastHS = 0;
    return {};
}

void controller::poll(instant now) {
    std::lock_guard lock(_mu);
    if (_state.Phase != texts::phaseConnecting && _state.Phase != texts::phaseConnected) return;

    const auto hs = _engine.handshake();
    if (hs.err == engineErrors::tunnelGone) {
        // Waiting for the deadline would only leave the system without its tunnel for longer.
        if (stopLocked().empty()) _state = errorStatus(texts::noRecentHandshake);
        return;
    }
    const std::int64_t nowSec = unixSeconds(now.wall);
    // Evaluated in this order so that an absurd engine value cannot overflow the arithmetic.
    const bool fresh = hs.ok() && hs.value >= unixSeconds(_started.wall) &&
                       hs.value <= nowSec + handshakeMaxAheadSeconds &&
                       nowSec - hs.value < handshakeMaxAgeSeconds;
    if (fresh) {
        // _lastOK moves only when the engine reports a new handshake time, so the same old value
        // repeated cannot push the deadline back.
        if (hs.value != _lastHS) {
            _lastOK = now.mono;
            _lastHS = hs.value;
        }
        // Reported in milliseconds.
        _state = {texts::phaseConnected, _state.EndpointID, hs.value * 1000, {}};
        return;
    }

    _state = {texts::phaseConnecting, _state.EndpointID, 0, texts::waitingHandshake};
    // Before any fresh handshake the deadline counts from the start; after one, it counts from the
    // steady time at which the latest new handshake was seen.
    const auto deadline =
        _lastOK ? *_lastOK + handshakeRenewDeadline : _started.mono + handshakeFirstDeadline;
    if (now.mono >= deadline && stopLocked().empty())
        _state = errorStatus(texts::noRecentHandshake);
}

} // namespace vell
