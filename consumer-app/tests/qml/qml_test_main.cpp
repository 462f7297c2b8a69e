#include "controller_fixture.h"
#include "ui_toolkit.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(VellVPNPlugin)

class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() { vell::prepareUiToolkit(); }
    void qmlEngineAvailable(QQmlEngine* engine) {
        vell::addModuleImportPath(*engine);
        qmlRegisterType<vell::test::ControllerFixture>("VellVPN.Testing", 1, 0,
                                                       "ControllerFixture");
    }
};

QUICK_TEST_MAIN_WITH_SETUP(vellvpn_qml, Setup)

#include "qml_test_main.moc"
