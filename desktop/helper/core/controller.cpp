#include "controller.h"

namespace vell {
namespace {

std::int64_t unixSeconds(std::chrono::system_clock::time_point t) {
    return std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count();
}

status errorStatus(const char* message) {
    return {texts::phaseError, {}, 0, message};
}

} // namespace

response controller::handle(const std::string& operation, const std::optional<peerConfig>& config) {
    std::lock_guard lock(mu_);
    bool ok = false;
    if (operation == texts::opHello || operation == texts::opStatus) {
        ok = !config;
    } else if (operation == texts::opConnect) {
        if (!config || !config->validate(crypto_).empty())
            return {false, errorStatus(texts::invalidConfig)};
        if (stopLocked().empty()) {
            started_ = clock_.now();
            lastOK_.reset();
            lastHS_ = 0;
            if (engine_.start(*config).empty()) {
                state_ = {texts::phaseConnecting, config->EndpointID, 0, {}};
                ok = true;
            } else {
                const bool cleaned = engine_.stop().empty();
                state_ = errorStatus(cleaned ? texts::startFailed : texts::startCleanupFailed);
            }
        }
    } else if (operation == texts::opDisconnect) {
        ok = !config && stopLocked().empty();
    }
    if (!ok && state_.Phase == texts::phaseDisconnected)
        return {false, errorStatus(texts::unsupportedRequest)};
    return {ok, state_};
}

error controller::stopLocked() {
    error err = engine_.stop();
    if (!err.empty()) {
        state_ = errorStatus(texts::stopUnconfirmed);
        return err;
    }
    state_ = status{};
    lastHS_ = 0;
    return {};
}

void controller::poll(instant now) {
    std::lock_guard lock(mu_);
    if (state_.Phase != texts::phaseConnecting && state_.Phase != texts::phaseConnected) return;

    const auto hs = engine_.handshake();
    const std::int64_t nowSec = unixSeconds(now.wall);
    // Evaluated in this order so that an absurd engine value cannot overflow the arithmetic.
    const bool fresh = hs.ok() && hs.value >= unixSeconds(started_.wall) &&
                       hs.value <= nowSec + handshakeMaxAheadSeconds &&
                       nowSec - hs.value < handshakeMaxAgeSeconds;
    if (fresh) {
        if (hs.value != lastHS_) {
            lastOK_ = now.mono;
            lastHS_ = hs.value;
        }
        state_ = {texts::phaseConnected, state_.EndpointID, hs.value * 1000, {}};
        return;
    }

    state_ = {texts::phaseConnecting, state_.EndpointID, 0, texts::waitingHandshake};
    const auto deadline =
        lastOK_ ? *lastOK_ + handshakeRenewDeadline : started_.mono + handshakeFirstDeadline;
    if (now.mono >= deadline && stopLocked().empty())
        state_ = errorStatus(texts::noRecentHandshake);
}

} // namespace vell
