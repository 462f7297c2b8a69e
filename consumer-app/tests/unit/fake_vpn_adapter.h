#pragma once

#include "errors.h"
#include "vpn/vpn_adapter.h"

#include <QCoroFuture>
#include <QHash>
#include <QPromise>
#include <QSet>
#include <QStringList>

#include <exception>
#include <memory>

namespace vell::test {

// A scripted tunnel back end. Records every call in order ("connect" records the location and
// the switching flag), fails an operation while a failure is scripted for it, and holds an
// operation at its start until released, so that other operations can run meanwhile. It
// publishes statuses where the desktop adapter does: the helper's answer to "hello" from
// prepare, the starting phase and the helper's first answer from connect (disconnected when
// the connect fails), and the status after the stop from disconnect.
class FakeVpnAdapter final : public VpnAdapter {
public:
    Stream<VpnStatus> events() override { return _events.stream(); }

    QCoro::Task<bool> prepare() override {
        co_await _enter(QStringLiteral("prepare"));
        const bool granted = permission;
        if (granted) push(VpnStatus{});
        co_return granted;
    }
    QCoro::Task<QString> publicKey() override {
        co_await _enter(QStringLiteral("publicKey"));
        const QString key = currentKey;
        co_return key;
    }
    QCoro::Task<QString> rotateKey() override {
        co_await _enter(QStringLiteral("rotateKey"));
        currentKey = QStringLiteral("rotated-%1").arg(++rotations);
        const QString key = currentKey;
        co_return key;
    }
    QCoro::Task<> connect(PeerConfig config, bool switching) override {
        const QString endpointId = json::toQString(config.values().at("endpoint_id"));
        VpnStatus starting;
        starting.phase = switching ? VpnPhase::switching : VpnPhase::connecting;
        push(starting);
        try {
            co_await _enter(QStringLiteral("connect"),
                            endpointId + (switching ? QStringLiteral(" switching") : QString()));
        } catch (...) {
            push(VpnStatus{});
            throw;
        }
        VpnStatus answered;
        answered.phase = VpnPhase::connecting;
        answered.endpointId = endpointId;
        push(answered);
        connected.emplace(std::move(config));
    }
    QCoro::Task<> disconnect() override {
        co_await _enter(QStringLiteral("disconnect"));
        if (disconnectStops) reported = VpnStatus{};
        push(reported);
    }
    QCoro::Task<VpnStatus> getStatus() override {
        co_await _enter(QStringLiteral("getStatus"));
        const VpnStatus status = reported;
        co_return status;
    }
    QCoro::Task<> clearCredentials() override {
        co_await _enter(QStringLiteral("clearCredentials"));
        credentialsCleared = true;
    }
    QCoro::Task<> openVpnSettings() override { co_await _enter(QStringLiteral("openVpnSettings")); }

    // Delivered from the event loop, as the real back ends do.
    void push(VpnStatus status) { _events.add(std::move(status)); }
    void pushError() { _events.addError(std::make_exception_ptr(TransportError("channel lost"))); }

    void fail(const QString& operation) {
        failures.insert(operation, std::make_exception_ptr(TransportError("scripted failure")));
    }
    void hold(const QString& operation) { _held.insert(operation); }
    bool waiting(const QString& operation) const { return _gates.contains(operation); }
    void release(const QString& operation) {
        _held.remove(operation);
        if (const auto gate = _gates.take(operation)) gate->finish();
    }

    QStringList calls;
    QHash<QString, std::exception_ptr> failures;
    bool permission = true;
    QString currentKey = QStringLiteral("device-key-1");
    int rotations = 0;
    VpnStatus reported;          // what getStatus answers
    bool disconnectStops = true; // disconnect makes getStatus answer disconnected
    std::optional<PeerConfig> connected;
    bool credentialsCleared = false;

private:
    QCoro::Task<> _enter(QString operation, QString detail = {}) {
        calls.append(detail.isEmpty() ? operation : operation + ' ' + detail);
        if (_held.contains(operation)) {
            auto gate = std::make_shared<QPromise<void>>();
            gate->start();
            _gates.insert(operation, gate);
            co_await gate->future();
        }
        if (const std::exception_ptr failure = failures.value(operation))
            std::rethrow_exception(failure);
    }

    Broadcast<VpnStatus> _events;
    QSet<QString> _held;
    QHash<QString, std::shared_ptr<QPromise<void>>> _gates;
};

} // namespace vell::test
