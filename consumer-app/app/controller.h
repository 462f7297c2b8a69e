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
#include <QJSValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace vell {

// Holds everything the screens show and performs every user action. One instance per run; the
// views observe changed() and read the accessors. Every operation runs on the event loop and
// interleaves with the others only at its waits; the two generation numbers let a newer
// operation win over an older one that is still waiting.
class AppController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool initialized READ initialized NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool disclosureAccepted READ disclosureAccepted NOTIFY changed)
    Q_PROPERTY(bool consentDeferred READ consentDeferred NOTIFY changed)
    Q_PROPERTY(bool deleting READ deleting NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString appearanceName READ appearanceName NOTIFY changed)
    Q_PROPERTY(QString statusPhase READ statusPhase NOTIFY changed)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY changed)
    // What the screens read beyond the above (controller_qml.cpp). Absent values read as ""
    // for texts and null for objects and times.
    Q_PROPERTY(QString persona READ _qmlPersona NOTIFY changed)
    Q_PROPERTY(QString personaTitle READ _qmlPersonaTitle NOTIFY changed)
    Q_PROPERTY(QString suggestedEndpointId READ _qmlSuggestedEndpointId NOTIFY changed)
    Q_PROPERTY(QVariantList personaOptions READ _qmlPersonaOptions CONSTANT)
    Q_PROPERTY(QString appearanceTitle READ _qmlAppearanceTitle NOTIFY changed)
    Q_PROPERTY(QVariantList appearanceOptions READ _qmlAppearanceOptions CONSTANT)
    // Announced only when the catalog's content changes, so list delegates survive other changes.
    Q_PROPERTY(QVariantList endpoints READ _qmlEndpoints NOTIFY endpointsChanged)
    Q_PROPERTY(QString selectedEndpointId READ _qmlSelectedEndpointId NOTIFY changed)
    Q_PROPERTY(QVariant selectedEndpoint READ _qmlSelectedEndpoint NOTIFY changed)
    Q_PROPERTY(QString loadError READ _qmlLoadError NOTIFY changed)
    Q_PROPERTY(bool statusEstablished READ _qmlStatusEstablished NOTIFY changed)
    Q_PROPERTY(QVariant statusHandshakeAt READ _qmlStatusHandshakeAt NOTIFY changed)
    Q_PROPERTY(bool statusHasMessage READ _qmlStatusHasMessage NOTIFY changed)
    Q_PROPERTY(bool isDesktopPlatform READ _qmlIsDesktopPlatform CONSTANT)
    Q_PROPERTY(bool usesPrivilegedDesktopHelper READ _qmlUsesPrivilegedDesktopHelper CONSTANT)
    Q_PROPERTY(QString supportEmail READ _qmlSupportEmail CONSTANT)
    Q_PROPERTY(QString versionLine READ _qmlVersionLine CONSTANT)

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
    Q_INVOKABLE void deferConsent();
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

    // The operations as QML starts them (controller_qml.cpp). Each answers its callback exactly
    // once, from the event loop after the call returned, with {ok, value, error}; the callback
    // may be null. Unknown names and ids answer ok false.
    Q_INVOKABLE void initialize(const QJSValue& callback);
    Q_INVOKABLE void refresh(const QJSValue& callback);
    Q_INVOKABLE void select(const QString& endpointId, const QJSValue& callback);
    Q_INVOKABLE void completeOnboarding(const QString& name, const QJSValue& callback);
    Q_INVOKABLE void acceptDisclosure(const QJSValue& callback);
    Q_INVOKABLE void setAppearance(const QString& name, const QJSValue& callback);
    Q_INVOKABLE void connect(const QJSValue& callback);
    Q_INVOKABLE void disconnect(const QJSValue& callback);
    Q_INVOKABLE void resetConnectionAccess(const QJSValue& callback);
    Q_INVOKABLE void deleteInstallationData(const QJSValue& callback);
    Q_INVOKABLE void openVpnSettings(const QJSValue& callback);

signals:
    void changed();
    void endpointsChanged();

private:
    QCoro::Task<> _attempt(quint64 attempt, QString endpointId, bool switching);
    QCoro::Task<> _disconnect();
    QCoro::Task<> _stop(quint64 generation);
    QCoro::Task<> _repair();
    QCoro::Task<bool> _removeLocalData();
    void _forgetInstallation();
    void _endOperation(quint64 generation);
    QString _qmlPersona() const;
    QString _qmlPersonaTitle() const;
    QString _qmlSuggestedEndpointId() const;
    static QVariantList _qmlPersonaOptions();
    QString _qmlAppearanceTitle() const;
    static QVariantList _qmlAppearanceOptions();
    QVariantList _qmlEndpoints() const { return _publishedEndpoints; }
    QString _qmlSelectedEndpointId() const;
    QVariant _qmlSelectedEndpoint() const;
    QString _qmlLoadError() const;
    bool _qmlStatusEstablished() const;
    QVariant _qmlStatusHandshakeAt() const;
    bool _qmlStatusHasMessage() const;
    static bool _qmlIsDesktopPlatform();
    static bool _qmlUsesPrivilegedDesktopHelper();
    static QString _qmlSupportEmail();
    static QString _qmlVersionLine();
    void _publishEndpoints();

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
    Subscription _statusEvents;       // held for the whole run
    QVariantList _publishedEndpoints; // the catalog as QML last saw it
};

} // namespace vell
