#include "current_theme.h"
#include "licenses_model.h"
#include "qml_controller_fixture.h"
#include "shot_scenes.h"
#include "ui_toolkit.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(VellVPNPlugin)

namespace {

constexpr int kFallbackHeight = 800;
constexpr int kReadyLimitMs = 15000;

// A scene that loads something (a catalog over the development service) says when it is done
// through a `shotReady` property; scenes without one are ready at once.
bool waitUntilReady(const QQuickItem& root) {
    const QDeadlineTimer deadline(kReadyLimitMs);
    while (root.property("shotReady").isValid() && !root.property("shotReady").toBool()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// Renders one scene in every state, light and dark, at each width; false on the first failure.
bool renderScene(const QString& scene, const QDir& out) {
    QQuickView view;
    vell::prepareQmlEngine(*view.engine());
    view.setSource(QUrl::fromLocalFile(QStringLiteral(VELLVPN_SHOTS_SCENES) + QLatin1Char('/') +
                                       scene + QStringLiteral(".qml")));
    QQuickItem* root = view.rootObject();
    if (view.status() != QQuickView::Ready || !root) {
        for (const QQmlError& error : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        return false;
    }
    // The module is registered once the scene has imported it.
    auto* theme =
        view.engine()->singletonInstance<vell::CurrentTheme*>(qmlTypeId("VellVPN", 1, 0, "Theme"));
    if (!theme) {
        std::fprintf(stderr, "shots: no theme in %s\n", qPrintable(scene));
        return false;
    }
    view.show();
    QStringList states = root->property("shotStates").toStringList();
    if (states.isEmpty()) states << QString();
    for (const QString& state : states) {
        root->setState(state);
        if (!waitUntilReady(*root)) {
            std::fprintf(stderr, "shots: %s never became ready\n", qPrintable(scene));
            return false;
        }
        for (const char* appearance : {"light", "dark"}) {
            theme->setAppearance(QString::fromLatin1(appearance));
            for (const int width : vell::shots::kWidths) {
                // The height follows the width, through wrapped texts and flows, which lay
                // themselves out when the window is next drawn.
                root->setWidth(width);
                view.grabWindow();
                const int height = root->implicitHeight() > 0
                                       ? static_cast<int>(std::ceil(root->implicitHeight()))
                                       : kFallbackHeight;
                root->setHeight(height);
                view.resize(width, height);
                // Popups and layouts follow the new size on the event loop.
                QCoreApplication::processEvents();
                const QString name = QStringLiteral("%1%2-%3-%4.png")
                                         .arg(scene, state.isEmpty() ? QString() : "-" + state,
                                              QLatin1String(appearance))
                                         .arg(width);
                if (!view.grabWindow().save(out.filePath(name))) {
                    std::fprintf(stderr, "shots: cannot write %s\n", qPrintable(name));
                    return false;
                }
                std::printf("%s\n", qPrintable(out.filePath(name)));
            }
        }
    }
    return true;
}

} // namespace

// Usage: vellvpn-shots OUTPUT_DIRECTORY. Meant for the offscreen platform.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    vell::prepareUiToolkit();
    vell::test::registerTestFixtures();
    vell::registerAppLicenses();
    if (argc != 2) {
        std::fprintf(stderr, "usage: vellvpn-shots OUTPUT_DIRECTORY\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "shots: cannot create %s\n", argv[1]);
        return 1;
    }
    for (const char* scene : vell::shots::kScenes)
        if (!renderScene(QString::fromLatin1(scene), out)) return 1;
    return 0;
}
