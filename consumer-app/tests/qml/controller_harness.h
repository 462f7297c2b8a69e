#pragma once

#include "api/control_plane.h"
#include "api/endpoint_repository.h"
#include "controller.h"
#include "fake_vpn_adapter.h"
#include "memory_credential_store.h"
#include "security/preferences.h"

#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace vell::test {

// A real AppController for the QML tests: real preferences in a fresh folder, the scripted back
// end, and a client whose service is never reached (no consent is stored, so nothing is asked).
// The preference file can be broken, so that every later write fails.
class ControllerHarness : public QObject {
    Q_OBJECT
    Q_PROPERTY(vell::AppController* controller READ controller CONSTANT)

public:
    explicit ControllerHarness(QObject* parent = nullptr);
    ~ControllerHarness() override;

    AppController* controller() const { return _controller.get(); }

    // Replaces the preference file with one that is not JSON: writes fail from then on.
    Q_INVOKABLE void breakPreferences();
    // The appearance name stored in the preference file, or "" when none is.
    Q_INVOKABLE QString storedAppearance() const;

private:
    QTemporaryDir _dir;
    PreferencesStore _store;
    LocalPreferences _preferences{_store};
    MemoryCredentialStore _credentials;
    std::unique_ptr<ControlPlaneClient> _client;
    std::unique_ptr<ApiEndpointRepository> _repository;
    FakeVpnAdapter _adapter;
    std::unique_ptr<AppController> _controller;
};

} // namespace vell::test
