/*
 * Runs the vellvpn_qml Quick Test suite with the app's QML plugin imported statically. Setup
 * registers the UI toolkit, the test fixtures and the licenses once the application exists, and
 * prepares each QML engine the tests get.
 */
#include "licenses_model.h"
#include "qml_controller_fixture.h"
#include "ui_toolkit.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(VellVPNPlugin)

class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        vell::prepareUiToolkit();
        vell::test::registerTestFixtures();
        vell::registerAppLicenses();
    }
    void qmlEngineAvailable(QQmlEngine* engine) { vell::prepareQmlEngine(*engine); }
};

QUICK_TEST_MAIN_WITH_SETUP(vellvpn_qml, Setup)

#include "qml_test_main.moc"
