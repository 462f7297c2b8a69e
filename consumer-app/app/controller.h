#pragma once

#include "api/control_plane.h"
#include "api/endpoint_repository.h"
#include "channels/broadcast.h"
#include "models/appearance.h"
#include "models/endpoint.h"
#include "models/persona.h"
#include "models/vpn_status.h"
#include "security/preferences.h"
#include "shared_step.h"
#include "vpn/vpn_adapter.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace vell {

// Holds everything the screens show and performs every user action. One instance per run; the
// views observe changed() and read the accessors. Every operation runs on the event loop and
// interleaves with the others only at its waits; the two generation numbers let a newer
// operation win over an older one that is still waiting.
class AppController : public QObject {
    Q_OBJECT

public:
    AppController(LocalPreferences& preferences, ApiEndpointRepository& repository,
                  VpnAdapter& adapter, ControlPlaneClient& client, QObject* parent = nullptr);

    bool initialized() const { return _initialized; }
    bool loading() const { return _loading; }
    bool disclosureAccepted() const { return _disclosureAccepted; }
    bool consentDeferred() const { return _consentDeferred; }
    bool deleting() const { return _deleting; }
    AppAppearance appearance() const { return _appearance; }
    const std::optional<Persona>& persona() const { return _persona; }
    const QList<Endpoint>& endpoints() const { return _endpoints; }
    const std::optional<QString>& selectedEndpointId() const { return _selectedEndpointId; }
    const std::optional<QString>& loadError() const { return _loadError; }
    const VpnStatus& status() const { return _status; }
    QString appearanceName() const { return vell::appearanceName(_appearance); }
    QString statusPhase() const { return vpnPhaseName(_status.phase); }
    QString statusMessage() const { return _status.message.value_or(QString()); }

    // The catalog entry of the chosen location, if the catalog holds it.
    std::optional<Endpoint> selected() const;
    // A connection operation, an access repair or a deletion is running, or the tunnel is on its
    // way up or down.
    bool busy() const;
    // No connect or disconnect is running, superseded ones (still giving back a registration)
    // included: nothing of the controller's is waiting on the service or the back end.
    bool settled() const { return _operationsRunning == 0; }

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

signals:
    void changed();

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
    void _announce() { emit changed(); }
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

    bool _initialized = false;
    bool _initializing = false;
    bool _loading = false;
    bool _disclosureAccepted = false;
    bool _consentDeferred = false;
    bool _deleting = false;
    AppAppearance _appearance = AppAppearance::system;
    std::optional<Persona> _persona;
    QList<Endpoint> _endpoints;
    std::optional<QString> _selectedEndpointId;
    std::optional<QString> _loadError;
    VpnStatus _status;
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
