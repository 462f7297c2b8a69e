#include "desktop_vpn_adapter.h"

#include "errors.h"
#include "security/wipe.h"
#include "vpn/helper_answer.h"
#include "vpn/vpn_texts.h"

#include <array>

namespace vell {

namespace {

// The configuration keys the helper takes, in the order sent; "private_key" follows.
constexpr std::array<const char*, 9> kConfigKeys{
    "endpoint_id",    "endpoint", "server_public_key",   "address", "ipv6_address", "dns",
    "allowed_routes", "mtu",      "persistent_keepalive"};

Json request(const char* operation) {
    return Json{{"operation", operation}};
}

// Connected counts only with a handshake time.
VpnStatus verified(const Json& object) {
    VpnStatus status = readHelperStatus(object);
    if (status.phase == VpnPhase::connected && !status.handshakeAt) {
        VpnStatus waiting;
        waiting.phase = VpnPhase::connecting;
        waiting.endpointId = status.endpointId;
        return waiting;
    }
    return status;
}

VpnStatus phaseOnly(VpnPhase phase) {
    VpnStatus status;
    status.phase = phase;
    return status;
}

VpnStatus unavailable() {
    VpnStatus status = phaseOnly(VpnPhase::error);
    status.message = vpn_texts::statusUnavailable;
    return status;
}

} // namespace

DesktopVpnAdapter::DesktopVpnAdapter(DesktopKeyVault& vault, TunnelTransport& transport,
                                     std::function<bool()> openSettings,
                                     std::chrono::milliseconds pollInterval)
    : _vault(vault), _transport(transport), _openSettings(std::move(openSettings)) {
    _pollTimer.setInterval(pollInterval);
    QObject::connect(&_pollTimer, &QTimer::timeout, [this] { _poll(); });
}

Stream<VpnStatus> DesktopVpnAdapter::events() {
    return _statusEvents.stream();
}

void DesktopVpnAdapter::_set(VpnStatus status) {
    _status = status;
    _statusEvents.add(std::move(status));
}

void DesktopVpnAdapter::_endSession(VpnStatus status) {
    _pollTimer.stop();
    _ready = false;
    _set(std::move(status));
}

QCoro::Task<> DesktopVpnAdapter::_settled() {
    try {
        co_await _ending.join();
    } catch (...) {
    }
}

QCoro::Task<bool> DesktopVpnAdapter::prepare() {
    co_await _settled();
    const quint64 disconnects = _disconnects;
    try {
        const Json status = co_await _transport.request(request("hello"));
        const VpnStatus answered = readHelperStatus(status);
        // Cancelled while the helper started: the disconnect has ended this session.
        if (_disconnects != disconnects) co_return false;
        // The broker removed whatever an earlier session left before it answered.
        _stopUnknown = false;
        _set(answered);
        _ready = true;
        co_return true;
    } catch (...) {
        _ready = false;
        co_return false;
    }
}

QCoro::Task<QString> DesktopVpnAdapter::publicKey() {
    co_return co_await _vault.publicKey();
}

QCoro::Task<> DesktopVpnAdapter::connect(PeerConfig config, bool switching) {
    if (!_ready) throw StateError(vpn_texts::permissionRequired);
    Json settings = Json::object();
    for (const char* key : kConfigKeys)
        settings[key] = json::valueOf(config.values(), key);
    QString privateKey = co_await _vault.privateKey();
    // A disconnect while the key was read ended the session: starting a tunnel now would open a
    // new helper session that nothing tracks.
    if (!_ready) {
        wipe(privateKey);
        throw StateError(vpn_texts::permissionRequired);
    }
    // Not toStdString(), whose UTF-8 copy on the way would go unwiped; the JSON value takes over
    // the text's own buffer.
    QByteArray keyText = privateKey.toUtf8();
    settings["private_key"] =
        std::string(keyText.constData(), static_cast<std::size_t>(keyText.size()));
    wipe(keyText);
    wipe(privateKey);
    privateKey.clear();
    _set(phaseOnly(switching ? VpnPhase::switching : VpnPhase::connecting));
    Json message = request("connect");
    message["config"] = std::move(settings);
    Json status;
    try {
        // Moved, so the transport holds the only copy of the key text.
        status = co_await _transport.request(std::move(message));
    } catch (const HelperRefusal&) {
        // Refused: the broker started nothing that outlives the session the transport ended.
        if (_ready) _endSession(phaseOnly(VpnPhase::disconnected));
        throw;
    } catch (...) {
        // No answer: whether a tunnel came up is unknown.
        if (_ready) {
            _stopUnknown = true;
            _endSession(unavailable());
        }
        throw;
    }
    // A disconnect ran while the helper answered: the answer and its poll belong to a session
    // that is over.
    if (!_ready) co_return;
    _set(verified(status));
    _pollTimer.start();
}

QCoro::Task<> DesktopVpnAdapter::_poll() {
    if (_polling || !_ready) co_return;
    _polling = true;
    const std::weak_ptr<bool> alive = _alive;
    try {
        const Json status = co_await _transport.request(request("status"));
        if (alive.expired()) co_return;
        if (_ready) {
            _set(verified(status));
            if (_status.phase == VpnPhase::error || _status.phase == VpnPhase::disconnected) {
                _pollTimer.stop();
                _ready = false;
                _polling = false;
                co_await _ending.run([this] { return _endAfterTunnel(); });
                co_return;
            }
        }
    } catch (...) {
        if (alive.expired()) co_return;
        _stopUnknown = true;
        _endSession(unavailable());
    }
    _polling = false;
}

QCoro::Task<> DesktopVpnAdapter::_endAfterTunnel() {
    const std::weak_ptr<bool> alive = _alive;
    bool confirmed = false;
    try {
        const Json status = co_await _transport.request(request("disconnect"));
        confirmed = readHelperStatus(status).phase == VpnPhase::disconnected;
    } catch (...) {
    }
    if (alive.expired()) co_return;
    _stopUnknown = !confirmed;
    co_await _transport.close();
}

QCoro::Task<VpnStatus> DesktopVpnAdapter::getStatus() {
    if (_ready) co_await _poll();
    const VpnStatus status = _status;
    co_return status;
}

QCoro::Task<> DesktopVpnAdapter::_stopSession() {
    // The session ends even when its last answer is missing or cannot be read; what the tunnel
    // did then is unknown, so no earlier status may stand for it.
    std::exception_ptr failure;
    try {
        const Json status = co_await _transport.request(request("disconnect"));
        const VpnStatus stopped = readHelperStatus(status);
        _stopUnknown = stopped.phase != VpnPhase::disconnected;
        _set(stopped);
    } catch (...) {
        failure = std::current_exception();
        _stopUnknown = true;
        _set(unavailable());
    }
    co_await _transport.close();
    if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> DesktopVpnAdapter::disconnect() {
    _pollTimer.stop();
    ++_disconnects;
    co_await _settled();
    if (_ready) {
        _ready = false;
        co_await _stopSession();
        co_return;
    }
    if (_stopUnknown) {
        // A new session's broker removes the earlier one's leftovers before it answers "hello";
        // "disconnect" then confirms that nothing runs.
        try {
            co_await _transport.request(request("hello"));
        } catch (...) {
            _set(unavailable());
            throw StateError(vpn_texts::stopUnconfirmed);
        }
        co_await _stopSession();
        co_return;
    }
    // No tunnel runs; a session whose "hello" is still on its way ends once it is answered.
    co_await _transport.close();
    if (_status.phase != VpnPhase::disconnected) _set(phaseOnly(VpnPhase::disconnected));
}

QCoro::Task<QString> DesktopVpnAdapter::rotateKey() {
    if (_status.phase != VpnPhase::disconnected) throw StateError(vpn_texts::disconnectBeforeReset);
    co_return co_await _vault.rotate();
}

QCoro::Task<> DesktopVpnAdapter::clearCredentials() {
    co_await _vault.clear();
}

QCoro::Task<> DesktopVpnAdapter::openVpnSettings() {
    if (!_openSettings())
        throw StateError(QStringLiteral("no network settings program could be started"));
    co_return;
}

} // namespace vell
