#pragma once

#include "api/control_plane.h"
#include "api/endpoint_repository.h"
#include "controller.h"
#include "dev_control_plane.h"
#include "fake_vpn_adapter.h"
#include "memory_credential_store.h"
#include "security/preferences.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace vell::test {

// A real AppController for the screens' QML tests: real preferences in a fresh folder, a real
// client of an in-process development control plane over TLS on loopback, and the scripted
// back end. Write preferences before the first read of `controller`, which builds it.
class ControllerFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* controller READ controller CONSTANT)

public:
    explicit ControllerFixture(QObject* parent = nullptr);
    ~ControllerFixture() override;

    AppController* controller();

    // Consent to the current disclosure and, when given, a chosen use, as an earlier run left them.
    Q_INVOKABLE void storeConsent();
    Q_INVOKABLE void storePersona(const QString& name);
    // The back end: every call so far, in order; hold an operation at its start, release it, or
    // make it fail; report a status (an established one for "connected").
    Q_INVOKABLE QStringList adapterCalls() const { return _adapter.calls; }
    Q_INVOKABLE void hold(const QString& operation) { _adapter.hold(operation); }
    Q_INVOKABLE bool waiting(const QString& operation) const { return _adapter.waiting(operation); }
    Q_INVOKABLE void release(const QString& operation) { _adapter.release(operation); }
    Q_INVOKABLE void fail(const QString& operation) { _adapter.fail(operation); }
    Q_INVOKABLE void report(const QString& phase);
    // The service: requests received on a path, and answers of a path held back for a while.
    Q_INVOKABLE int requests(const QString& method, const QString& path) const;
    Q_INVOKABLE void delay(const QString& path, int milliseconds);
    // Every later preference read and write fails.
    Q_INVOKABLE void damagePreferences();

private:
    QTemporaryDir _dir;
    PreferencesStore _preferencesStore{_dir.filePath(QStringLiteral("preferences.json"))};
    LocalPreferences _preferences{_preferencesStore};
    devcp::DevControlPlane _service{QByteArrayLiteral("test-pilot-token-0123456789abcdefghijkl")};
    MemoryCredentialStore _credentials;
    std::unique_ptr<ControlPlaneClient> _client;
    std::unique_ptr<ApiEndpointRepository> _repository;
    FakeVpnAdapter _adapter;
    std::unique_ptr<AppController> _controller;
};

} // namespace vell::test
