/*
 * Implements the VPN adapter by invoking named methods on the host's method channel and turning
 * the loosely typed answers into the adapter's own types. Each operation awaits one invoke. An
 * answer that is absent or of the wrong type becomes a TypeError, except in prepare, where an
 * absent answer means false. Status arrives both by polling getStatus and by pushed events, and
 * both pass the same map check, so a malformed status fails the same way on either path.
 */
#include "native_vpn_adapter.h"

#include "errors.h"
#include "json_variant.h"

namespace vell {

namespace {

// Invalid and null variants both count as no answer, so a host that returns nothing is treated
// like one that returns null.
bool absent(const QVariant& value) {
    return !value.isValid() || value.isNull();
}

// Only a map is accepted; what names the source in the error text, e.g. "getStatus answer is not a
// map".
VpnStatus statusFrom(const QVariant& value, const char* what) {
    if (absent(value) || value.typeId() != QMetaType::QVariantMap)
        throw TypeError(QStringLiteral("%1 is not a map").arg(QLatin1String(what)));
    return VpnStatus::fromMap(value.toMap());
}

} // namespace

NativeVpnAdapter::NativeVpnAdapter(MethodChannel methods, EventChannel statusEvents)
    : _methods(std::move(methods)), _statusEvents(std::move(statusEvents)) {}

// Each call opens a fresh broadcast subscription. An event that fails to decode goes to the
// listener's error handler and is dropped, while errors from the source itself are passed straight
// through.
Stream<VpnStatus> NativeVpnAdapter::events() {
    const Stream<QVariant> source = _statusEvents.receiveBroadcastStream();
    return Stream<VpnStatus>([source](Listener<VpnStatus> listener) {
        return source.listen(
            [listener](const QVariant& event) {
                // The decoded value is held in an optional so that onValue runs outside the try
                // block; an exception thrown by the listener is then not reported as a decode
                // error.
                std::optional<VpnStatus> status;
                try {
                    status = statusFrom(event, "status event");
                } catch (...) {
                    if (listener.onError) listener.onError(std::current_exception());
                    return;
                }
                if (listener.onValue) listener.onValue(*status);
            },
            listener.onError);
    });
}

QCoro::Task<bool> NativeVpnAdapter::prepare() {
    const QVariant answer = co_await _methods.invoke(QStringLiteral("prepare"));
    // A host that gives no answer is taken as not ready rather than as a failure.
    if (absent(answer)) co_return false;
    if (answer.typeId() != QMetaType::Bool)
        throw TypeError(QStringLiteral("prepare answered with a non-boolean"));
    co_return answer.toBool();
}

// Shared by publicKey and rotateKey; the method name also goes into the error text.
QCoro::Task<QString> NativeVpnAdapter::_text(QString method) {
    const QVariant answer = co_await _methods.invoke(method);
    if (absent(answer) || answer.typeId() != QMetaType::QString)
        throw TypeError(QStringLiteral("%1 answered with a non-text").arg(method));
    co_return answer.toString();
}

QCoro::Task<QString> NativeVpnAdapter::publicKey() {
    co_return co_await _text(QStringLiteral("getPublicKey"));
}

QCoro::Task<QString> NativeVpnAdapter::rotateKey() {
    co_return co_await _text(QStringLiteral("rotateKey"));
}

// Both switchEndpoint and connect receive the same config values converted to a variant, and any
// answer is ignored.
QCoro::Task<> NativeVpnAdapter::connect(PeerConfig config, bool switching) {
    const QVariant values = json::toVariant(config.values());
    co_await _methods.invoke(
        switching ? QStringLiteral("switchEndpoint") : QStringLiteral("connect"), values);
}

QCoro::Task<> NativeVpnAdapter::disconnect() {
    co_await _methods.invoke(QStringLiteral("disconnect"));
}

QCoro::Task<VpnStatus> NativeVpnAdapter::getStatus() {
    const QVariant answer = co_await _methods.invoke(QStringLiteral("getStatus"));
    co_return statusFrom(answer, "getStatus answer");
}

QCoro::Task<> NativeVpnAdapter::clearCredentials() {
    co_await _methods.invoke(QStringLiteral("clearCredentials"));
}

QCoro::Task<> NativeVpnAdapter::openVpnSettings() {
    co_await _methods.invoke(QStringLiteral("openVpnSettings"));
}

} // namespace vell
