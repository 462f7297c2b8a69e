// The desktop app's entry point: makes sure it is the user's only instance, builds every
// service once, then starts the window over the controller and the desktop around it.
#include "build_settings.h"
#include "composition.h"
#include "controller_qml.h"
#include "desktop_integration.h"
#include "desktop_limits.h"
#include "desktop_texts.h"
#include "licenses_model.h"
#include "single_instance.h"
#include "status_tray.h"
#include "ui_toolkit.h"

#include <QApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QUrl>
#include <QWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

Q_IMPORT_QML_PLUGIN(VellVPNPlugin)

int main(int argc, char** argv) {
    // A QApplication, since the tray's menu is a widget.
    QApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("VellVPN"));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(vell::build_settings::kAppId));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    // Before any service: two instances would fight over the machine's one broker.
    vell::SingleInstance instance(vell::InstancePlace::forCurrentUser());
    switch (instance.claim(vell::desktop_limits::kInstanceClaimLimit)) {
    case vell::SingleInstance::Claim::first:
        break;
    case vell::SingleInstance::Claim::handedOver:
        return EXIT_SUCCESS;
    case vell::SingleInstance::Claim::unanswered:
        std::fprintf(stderr, "%s\n", vell::desktop_texts::kAlreadyRunning);
        return EXIT_FAILURE;
    case vell::SingleInstance::Claim::unusable:
        std::fprintf(stderr, "%s\n", vell::desktop_texts::kNoInstancePlace);
        return EXIT_FAILURE;
    }

    vell::prepareUiToolkit();
    vell::registerAppLicenses();

    std::optional<vell::Composition> composition;
    try {
        composition.emplace(vell::CompositionSettings::fromBuild());
    } catch (const std::exception& failure) {
        return vell::failedStart(failure);
    }

    // With a tray the window hides on close and the app runs until Quit.
    const bool withTray = vell::StatusTray::available();
    QApplication::setQuitOnLastWindowClosed(!withTray);

    // Declared after the services, so the window goes before them.
    vell::QmlController qmlController(composition->controller());
    QQmlApplicationEngine engine;
    vell::prepareQmlEngine(engine);
    engine.setInitialProperties(
        {{QStringLiteral("controller"), QVariant::fromValue<QObject*>(&qmlController)},
         {QStringLiteral("closeHides"), withTray}});
    engine.load(QUrl(QStringLiteral("qrc:/VellVPN/VellVpnApp.qml")));
    auto* window =
        engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QWindow*>(engine.rootObjects()[0]);
    if (!window) return EXIT_FAILURE;

    vell::DesktopIntegration desktop(composition->controller(), *window, withTray);
    QObject::connect(&instance, &vell::SingleInstance::showRequested, &desktop,
                     &vell::DesktopIntegration::showWindow);
    return app.exec();
}
