#pragma once

#include "access_state.h"
#include "api/control_plane.h"
#include "api/endpoint_repository.h"
#include "catalog_state.h"
#include "channels/broadcast.h"
#include "choices_state.h"
#include "connection_state.h"
#include "models/appearance.h"
#include "models/endpoint.h"
#include "models/persona.h"
#include "models/vpn_status.h"
#include "security/preferences.h"
#include "shared_step.h"
#include "shell_state.h"
#include "vpn/vpn_adapter.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace vell {

// Performs every user action and owns what the screens show, in a few observed parts: the
// connection, the catalog and selection, the choices and consent, the access actions and the
// shell. One instance per run. Every operation runs on the event loop and interleaves with the
// others only at its waits; the two generation numbers let a newer operation win over an older
// one that is still waiting. The parts announce their changes at the controller's own steps.
class AppController : public QObject {
    Q_OBJECT

public:
    AppController(LocalPreferences& preferences, ApiEndpointRepository& repository,
                  VpnAdapter& adapter, ControlPlaneClient& client, QObject* parent = nullptr);

    // The observed parts, for the views.
    ConnectionState& connection() { return _connection; }
    CatalogState& catalog() { return _catalog; }
    ChoicesState& choices() { return _choices; }
    AccessState& access() { return _access; }
    ShellState& shell() { return _shell; }

    bool initialized() const { return _choices.initialized(); }
    bool loading() const { return _catalog.loading(); }
    bool disclosureAccepted() const { return _choices.disclosureAccepted(); }
    bool consentDeferred() const { return _choices.consentDeferred(); }
    bool deleting() const { return _access.deleting(); }
    AppAppearance appearance() const { return _choices.appearance(); }
    const std::optional<Persona>& persona() const { return _choices.persona(); }
    const QList<Endpoint>& endpoints() const { return _catalog.endpoints(); }
    const std::optional<QString>& selectedEndpointId() const {
        return _catalog.selectedEndpointId();
    }
    const std::optional<QString>& loadError() const { return _catalog.loadError(); }
    const VpnStatus& status() const { return _connection.status(); }

    // The catalog entry of the chosen location, if the catalog holds it.
    std::optional<Endpoint> selected() const { return _catalog.selected(); }
    // A connection operation, an access repair or a deletion is running, or the tunnel is on its
    // way up or down.
    bool busy() const;
    // No connect or disconnect is running, superseded ones (still giving back a registration)
    // included: nothing of the controller's is waiting on the service or the back end.
    bool settled() const { return _operationsRunning == 0; }
    // What the main button does now.
    ShellState::MainAction mainAction() const;

    QCoro::Task<> initialize();
    QCoro::Task<> refresh();
    QCoro::Task<> select(Endpoint endpoint);
    QCoro::Task<> completeOnboarding(Persona persona);
    QCoro::Task<> acceptDisclosure();
    void deferConsent();
    QCoro::Task<> setAppearance(AppAppearance appearance);

    QCoro::Task<> connect(bool switching = false);
    QCoro::Task<> disconnect();
    // While a connection is established and nothing else runs, asks the back end for the status
    // at once instead of waiting for its next report (the system woke up, or its network
    // changed). An unreadable status is an error.
    QCoro::Task<> checkStatus();

    QCoro::Task<> resetConnectionAccess();
    QCoro::Task<QString> deleteInstallationData();
    QCoro::Task<> openVpnSettings();

private:
    QCoro::Task<> _attempt(quint64 attempt, QString endpointId, bool switching);
    QCoro::Task<> _disconnect();
    QCoro::Task<> _stop(quint64 generation);
    QCoro::Task<> _repair();
    QCoro::Task<bool> _removeLocalData();
    void _forgetInstallation();
    void _endOperation(quint64 generation);

    void _applyStatusEvent(const VpnStatus& event);
    // The controller's own steps go through here, so that an adapter event published before
    // one of them never overrides it.
    void _setStatus(VpnStatus status);
    // Tells the views what changed since the last time.
    void _announce();
    static VpnStatus _statusOf(VpnPhase phase, std::optional<QString> message = std::nullopt) {
        VpnStatus status;
        status.phase = phase;
        status.message = std::move(message);
        return status;
    }

    LocalPreferences& _preferences;
    ApiEndpointRepository& _repository;
    VpnAdapter& _adapter;
    ControlPlaneClient& _client;

    ConnectionState _connection;
    CatalogState _catalog;
    ChoicesState _choices;
    AccessState _access;
    ShellState _shell;
    bool _initializing = false;
    quint64 _connectionGeneration = 0;
    quint64 _catalogGeneration = 0;
    // The generation of the connect or disconnect that is running; busy while it is current.
    std::optional<quint64> _runningOperation;
    int _operationsRunning = 0; // connects and disconnects not yet ended, superseded or not
    int _repairs = 0;           // access repairs running
    // Where the status stood in the count of published values at the controller's last step.
    quint64 _statusStep = 0;
    // Location id -> the attempt that sent the newest registration of it.
    QHash<QString, quint64> _registrations;
    // The running disconnect: a second one joins it instead of superseding it, so that the
    // first still gives the registration back.
    SharedStep _disconnecting;
    Subscription _statusEvents; // held for the whole run
};

} // namespace vell
