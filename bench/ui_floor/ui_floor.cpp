// The minimal Qt Quick window, started by bench_ui as a probe beside the app: the same phases
// where it has them, marked the same way.
#include "start_probe.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
    vell::bench::StartProbe probe;
    probe.mark("main");
    QGuiApplication app(argc, argv);
    probe.mark("application");
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    probe.mark("toolkit");
    QQmlEngine engine;
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/UiFloor/FloorWindow.qml")));
    probe.mark("qml_types");
    std::unique_ptr<QObject> root(component.create());
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window) {
        std::fprintf(stderr, "the floor window did not load: %s\n",
                     qPrintable(component.errorString()));
        return EXIT_FAILURE;
    }
    probe.mark("qml_objects");
    probe.watch(*window);
    window->show();
    return app.exec();
}
