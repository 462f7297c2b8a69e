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

QCoro::Task<bool> DesktopVpnAdapter::prepare() {
    try {
        const Json status = co_await _transport.request(request("hello"));
        _set(readHelperStatus(status));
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
    } catch (...) {
        // The transport has ended the helper session, and with it any tunnel it started.
        if (_ready) _endSession(phaseOnly(VpnPhase::disconnected));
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
            if (_status.phase == VpnPhase::error || _status.phase == VpnPhase::disconnected)
                _pollTimer.stop();
        }
    } catch (...) {
        if (alive.expired()) co_return;
        _endSession(unavailable());
    }
    _polling = false;
}

QCoro::Task<VpnStatus> DesktopVpnAdapter::getStatus() {
    if (_ready) co_await _poll();
    const VpnStatus status = _status;
    co_return status;
}

QCoro::Task<> DesktopVpnAdapter::disconnect() {
    _pollTimer.stop();
    if (_ready) {
        _ready = false;
        // The session ends even when its last answer is missing or cannot be read; what the
        // tunnel did then is unknown, so no earlier status may stand for it.
        std::exception_ptr failure;
        try {
            const Json status = co_await _transport.request(request("disconnect"));
            _set(readHelperStatus(status));
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) _set(unavailable());
        co_await _transport.close();
        if (failure) std::rethrow_exception(failure);
        co_return;
    }
    if (_status.phase != VpnPhase::disconnected) throw StateError(vpn_texts::stopUnconfirmed);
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
