#pragma once

#include "api/control_plane.h"
#include "api/endpoint_repository.h"
#include "controller.h"
#include "security/credential_store.h"
#include "security/desktop_vault.h"
#include "security/preferences.h"
#include "security/preferences_store.h"
#include "security/secure_store.h"
#include "vpn/process_tunnel_transport.h"
#include "vpn/vpn_adapter.h"

#include <QString>
#include <QUrl>

#include <memory>

namespace vell {

namespace startup_texts {
// Printed when the start fails before the window opens; %1 is the failure.
inline constexpr char kCannotStart[] = "VellVPN cannot start: %1";
} // namespace startup_texts

// What the services are built with: the app takes it from its build settings, the whole-system
// test's console from its command line.
struct CompositionSettings {
    QUrl baseUrl;
    ControlPlaneSettings client;
    QString preferencesFile;

    // The build settings, and the preferences file in the per-user application data folder.
    // Raises StateError when the development trust anchor cannot be read.
    static CompositionSettings fromBuild();
};

// Every service of one run, built once in a fixed order and wired into the one controller;
// nothing is rebuilt or disposed before the end of the run. Construction opens no connection
// and starts no helper. It raises ApiException when the client's checks fail and StateError
// when the preferences store has no place to live: faults of the build or the installation,
// which stop the start before any window content.
class Composition {
public:
    explicit Composition(const CompositionSettings& settings);
    Composition(const Composition&) = delete;
    Composition& operator=(const Composition&) = delete;

    AppController& controller() { return _controller; }
    ControlPlaneClient& client() { return _client; }
    VpnAdapter& adapter() { return *_adapter; }

private:
    std::unique_ptr<VpnAdapter> _buildAdapter();

    // Shared by the desktop credential store and the key vault.
    SystemDesktopSecrets _secrets;
    std::unique_ptr<CredentialStore> _credentials;
    ControlPlaneClient _client;
    PreferencesStore _preferencesStore;
    LocalPreferences _preferences;
    ApiEndpointRepository _repository;
    // The desktop helper path only.
    std::unique_ptr<DesktopKeyVault> _vault;
    std::unique_ptr<ProcessTunnelTransport> _transport;
    std::unique_ptr<VpnAdapter> _adapter;
    AppController _controller;
};

// Prints why the start failed to the standard error; the exit status for main.
int failedStart(const std::exception& failure);

} // namespace vell
