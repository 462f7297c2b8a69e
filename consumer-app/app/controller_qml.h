#pragma once

#include "controller.h"
#include "endpoint_model.h"

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace vell {

// The controller as the window's QML sees it: its state as properties, its operations with a
// script callback. It holds no state of its own beyond the catalog as list rows; the controller
// stays plain Qt Core, so that everything below the window builds without QML.
class QmlController : public QObject {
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
    // Absent values read as "" for texts and null for objects and times.
    Q_PROPERTY(QString persona READ persona NOTIFY changed)
    Q_PROPERTY(QString personaTitle READ personaTitle NOTIFY changed)
    Q_PROPERTY(QString suggestedEndpointId READ suggestedEndpointId NOTIFY changed)
    Q_PROPERTY(QVariantList personaOptions READ personaOptions CONSTANT)
    Q_PROPERTY(QString appearanceTitle READ appearanceTitle NOTIFY changed)
    Q_PROPERTY(QVariantList appearanceOptions READ appearanceOptions CONSTANT)
    // The catalog's rows, changed in place as the catalog changes.
    Q_PROPERTY(vell::EndpointModel* endpoints READ endpoints CONSTANT)
    Q_PROPERTY(QString selectedEndpointId READ selectedEndpointId NOTIFY changed)
    Q_PROPERTY(QVariant selectedEndpoint READ selectedEndpoint NOTIFY changed)
    Q_PROPERTY(QString loadError READ loadError NOTIFY changed)
    Q_PROPERTY(bool statusEstablished READ statusEstablished NOTIFY changed)
    Q_PROPERTY(QVariant statusHandshakeAt READ statusHandshakeAt NOTIFY changed)
    Q_PROPERTY(bool statusHasMessage READ statusHasMessage NOTIFY changed)
    Q_PROPERTY(bool isDesktopPlatform READ isDesktopPlatform CONSTANT)
    Q_PROPERTY(bool usesPrivilegedDesktopHelper READ usesPrivilegedDesktopHelper CONSTANT)
    Q_PROPERTY(QString supportEmail READ supportEmail CONSTANT)
    Q_PROPERTY(QString versionLine READ versionLine CONSTANT)

public:
    explicit QmlController(AppController& controller, QObject* parent = nullptr);

    bool initialized() const { return _controller.initialized(); }
    bool loading() const { return _controller.loading(); }
    bool disclosureAccepted() const { return _controller.disclosureAccepted(); }
    bool consentDeferred() const { return _controller.consentDeferred(); }
    bool deleting() const { return _controller.deleting(); }
    bool busy() const { return _controller.busy(); }
    QString appearanceName() const { return _controller.appearanceName(); }
    QString statusPhase() const { return _controller.statusPhase(); }
    QString statusMessage() const { return _controller.statusMessage(); }
    QString persona() const;
    QString personaTitle() const;
    QString suggestedEndpointId() const;
    static QVariantList personaOptions();
    QString appearanceTitle() const;
    static QVariantList appearanceOptions();
    EndpointModel* endpoints() { return &_endpoints; }
    QString selectedEndpointId() const;
    QVariant selectedEndpoint() const;
    QString loadError() const;
    bool statusEstablished() const;
    QVariant statusHandshakeAt() const;
    bool statusHasMessage() const;
    static bool isDesktopPlatform();
    static bool usesPrivilegedDesktopHelper();
    static QString supportEmail();
    static QString versionLine();

    // The operations. Each answers its callback exactly once, from the event loop after the
    // call returned, with {ok, value, error}; the callback may be null. Unknown names and ids
    // answer ok false.
    Q_INVOKABLE void initialize(const QJSValue& callback);
    Q_INVOKABLE void refresh(const QJSValue& callback);
    Q_INVOKABLE void select(const QString& endpointId, const QJSValue& callback);
    Q_INVOKABLE void completeOnboarding(const QString& name, const QJSValue& callback);
    Q_INVOKABLE void acceptDisclosure(const QJSValue& callback);
    Q_INVOKABLE void deferConsent() { _controller.deferConsent(); }
    Q_INVOKABLE void setAppearance(const QString& name, const QJSValue& callback);
    Q_INVOKABLE void connect(const QJSValue& callback);
    Q_INVOKABLE void disconnect(const QJSValue& callback);
    Q_INVOKABLE void resetConnectionAccess(const QJSValue& callback);
    Q_INVOKABLE void deleteInstallationData(const QJSValue& callback);
    Q_INVOKABLE void openVpnSettings(const QJSValue& callback);

signals:
    void changed();

private:
    void _publishEndpoints();

    AppController& _controller;
    EndpointModel _endpoints;
};

} // namespace vell
