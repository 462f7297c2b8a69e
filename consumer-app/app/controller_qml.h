#pragma once

#include "controller.h"
#include "endpoint_model.h"

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vell {

// The controller as the window's QML sees it (as AppController): its observed parts as typed
// properties, its operations with a script callback, and the facts of the build. It holds no
// state of its own beyond the catalog as list rows; the controller stays plain Qt Core, so
// that everything below the window builds without QML.
class QmlController : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppController)
    QML_UNCREATABLE("The app makes its one controller.")
    Q_PROPERTY(vell::ConnectionState* connection READ connection CONSTANT)
    Q_PROPERTY(vell::CatalogState* catalog READ catalog CONSTANT)
    Q_PROPERTY(vell::ChoicesState* choices READ choices CONSTANT)
    Q_PROPERTY(vell::AccessState* access READ access CONSTANT)
    Q_PROPERTY(vell::ShellState* shell READ shell CONSTANT)
    // The catalog's rows, changed in place as the catalog changes.
    Q_PROPERTY(vell::EndpointModel* endpoints READ endpoints CONSTANT)
    Q_PROPERTY(bool isDesktopPlatform READ isDesktopPlatform CONSTANT)
    Q_PROPERTY(bool usesPrivilegedDesktopHelper READ usesPrivilegedDesktopHelper CONSTANT)
    Q_PROPERTY(QString supportEmail READ supportEmail CONSTANT)
    Q_PROPERTY(QString versionLine READ versionLine CONSTANT)

public:
    explicit QmlController(AppController& controller, QObject* parent = nullptr);

    ConnectionState* connection() const { return &_controller.connection(); }
    CatalogState* catalog() const { return &_controller.catalog(); }
    ChoicesState* choices() const { return &_controller.choices(); }
    AccessState* access() const { return &_controller.access(); }
    ShellState* shell() const { return &_controller.shell(); }
    EndpointModel* endpoints() { return &_endpoints; }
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
    // The main button: starts what it does now and answers true, or answers false, starting
    // nothing, when consent must be asked first (the window asks, then connects).
    Q_INVOKABLE bool toggle();

private:
    void _publishEndpoints();

    AppController& _controller;
    EndpointModel _endpoints;
};

} // namespace vell
