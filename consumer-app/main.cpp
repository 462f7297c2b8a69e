// The desktop app's entry point: builds every service once, then starts the window over the
// controller.
#include "composition.h"
#include "licenses_model.h"
#include "ui_toolkit.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdlib>
#include <optional>

Q_IMPORT_QML_PLUGIN(VellVPNPlugin)

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("VellVPN"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    vell::prepareUiToolkit();
    vell::registerAppLicenses();

    std::optional<vell::Composition> composition;
    try {
        composition.emplace(vell::CompositionSettings::fromBuild());
    } catch (const std::exception& failure) {
        return vell::failedStart(failure);
    }

    // Declared after the services, so the window goes before them.
    QQmlApplicationEngine engine;
    vell::addModuleImportPath(engine);
    engine.setInitialProperties({{QStringLiteral("controller"),
                                  QVariant::fromValue<QObject*>(&composition->controller())}});
    engine.load(QUrl(QStringLiteral("qrc:/VellVPN/VellVpnApp.qml")));
    if (engine.rootObjects().isEmpty()) return EXIT_FAILURE;
    return app.exec();
}
