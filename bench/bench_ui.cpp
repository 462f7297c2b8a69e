// ./dev bench ui: the window's start, from process launch to its first frame, and its idle
// memory after that frame; the median of several fresh processes, offscreen and on an Xvfb
// display, both with the software renderer. Each measured process starts the way main does (one
// instance, the services, the root view, the desktop around it) and reports the times of its
// start-up phases, so the figures say where the time goes.
#include "composition.h"
#include "desktop_integration.h"
#include "desktop_limits.h"
#include "single_instance.h"
#include "status_tray.h"
#include "ui_toolkit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

Q_IMPORT_QML_PLUGIN(VellVPNPlugin)

namespace {

constexpr int kRuns = 11;
constexpr double kFirstFrameTargetMs = 300;
constexpr double kRssTargetMb = 80;
constexpr int kIdleMs = 1000;
constexpr char kProbe[] = "--probe";
constexpr char kLaunchedAt[] = "VELLVPN_BENCH_LAUNCHED_AT_NS";

// The phases a probe reports, in order; each is the time since launch when it ended.
const std::vector<std::pair<const char*, const char*>> kPhases = {
    {"main", "loading the program and its libraries"},
    {"application", "the application object and its platform (display connection)"},
    {"instance", "claiming the user's one instance"},
    {"toolkit", "the controls style and the app's fonts"},
    {"composition", "the services and the controller"},
    {"qml_types", "loading the QML types of the root view"},
    {"qml_objects", "creating the root view's objects"},
    {"desktop", "the tray, notifications and the wake-up and network watches"},
    {"first_sync", "the first scene-graph synchronisation"},
    {"first_frame", "rendering and presenting the first frame"},
};

double monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

double residentMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// One measured start: prints "phase ms" lines and "rss MB", then exits.
int probe(int argc, char** argv) {
    const double launched = std::strtod(std::getenv(kLaunchedAt), nullptr);
    std::map<std::string, double> at;
    const auto mark = [&](const char* phase) { at[phase] = (monotonicNs() - launched) / 1e6; };
    mark("main");

    QApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("VellVPN"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    mark("application");
    vell::SingleInstance instance(vell::InstancePlace::forCurrentUser());
    if (instance.claim(vell::desktop_limits::kInstanceClaimLimit) !=
        vell::SingleInstance::Claim::first) {
        std::fprintf(stderr, "another instance holds the probe's place\n");
        return EXIT_FAILURE;
    }
    mark("instance");
    vell::prepareUiToolkit();
    mark("toolkit");
    std::optional<vell::Composition> composition;
    try {
        composition.emplace(vell::CompositionSettings::fromBuild());
    } catch (const std::exception& failure) {
        return vell::failedStart(failure);
    }
    mark("composition");

    QQmlApplicationEngine engine;
    vell::prepareQmlEngine(engine);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/VellVPN/VellVpnApp.qml")));
    mark("qml_types");
    QObject* root = component.createWithInitialProperties(
        {{QStringLiteral("controller"),
          QVariant::fromValue<QObject*>(&composition->controller())}});
    auto* window = qobject_cast<QQuickWindow*>(root);
    if (!window) {
        std::fprintf(stderr, "the root view is no window: %s\n",
                     qPrintable(component.errorString()));
        return EXIT_FAILURE;
    }
    mark("qml_objects");
    const bool withTray = vell::StatusTray::available();
    QApplication::setQuitOnLastWindowClosed(!withTray);
    vell::DesktopIntegration desktop(composition->controller(), *window, withTray);
    mark("desktop");
    QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [&] {
            if (!at.count("first_sync")) mark("first_sync");
        },
        Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            if (at.count("first_frame")) return;
            mark("first_frame");
            QTimer::singleShot(kIdleMs, &app, [&] {
                for (const auto& [phase, meaning] : kPhases)
                    std::printf("%s %.1f\n", phase, at[phase]);
                std::printf("rss %.1f\n", residentMb());
                std::fflush(stdout);
                app.exit(0);
            });
        },
        Qt::DirectConnection);
    window->show();
    const int status = app.exec();
    delete root;
    return status;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Xvfb on a free display number, for the runs with a real window system. Started through the
// shell, which hands it the file for its display number as it does in the tests' scripts.
class VirtualDisplay {
public:
    bool start() {
        const QString numberFile = _dir.filePath(QStringLiteral("display"));
        _server.setProgram(QStringLiteral("sh"));
        _server.setArguments({QStringLiteral("-c"),
                              QStringLiteral("exec Xvfb -displayfd 3 -screen 0 1280x800x24 "
                                             "-nolisten tcp 3>\"$0\" 2>/dev/null"),
                              numberFile});
        _server.start();
        for (int tries = 0; tries < 500 && _server.state() != QProcess::NotRunning; ++tries) {
            QFile file(numberFile);
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray number = file.readAll().trimmed();
                if (!number.isEmpty()) {
                    _name = QStringLiteral(":") + QString::fromLatin1(number);
                    return true;
                }
            }
            usleep(20000);
        }
        return false;
    }
    ~VirtualDisplay() {
        _server.terminate();
        _server.waitForFinished(3000);
    }
    QString name() const { return _name; }

private:
    QTemporaryDir _dir;
    QProcess _server;
    QString _name;
};

// Runs the probes of one configuration and prints their medians; false when a target is missed.
bool measure(const QString& title, const QProcessEnvironment& base) {
    std::map<std::string, std::vector<double>> samples;
    for (int run = 0; run < kRuns; ++run) {
        QTemporaryDir home; // a fresh first run each time
        QProcessEnvironment env = base;
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        env.insert(QLatin1String(kLaunchedAt), QString::number(monotonicNs(), 'f', 0));
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(), {QLatin1String(kProbe)});
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            std::fprintf(stderr, "bench_ui: %s probe failed\n", qPrintable(title));
            std::exit(EXIT_FAILURE);
        }
        for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() == 2) samples[parts[0].toStdString()].push_back(parts[1].toDouble());
        }
    }
    const double frame = median(samples["first_frame"]);
    const double rss = median(samples["rss"]);
    std::printf("%s, median of %d runs:\n", qPrintable(title), kRuns);
    std::printf(
        "  first frame %.0f ms after launch (target <= %.0f), idle RSS %.1f MB (target <= %.0f)\n",
        frame, kFirstFrameTargetMs, rss, kRssTargetMb);
    double previous = 0;
    for (const auto& [phase, meaning] : kPhases) {
        const double end = median(samples[phase]);
        std::printf("  %7.1f ms  %s\n", end - previous, meaning);
        previous = end;
    }
    return frame <= kFirstFrameTargetMs && rss <= kRssTargetMb;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == kProbe) return probe(argc, argv);
    QCoreApplication app(argc, argv);
    QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
    offscreen.remove(QStringLiteral("DISPLAY"));
    offscreen.remove(QStringLiteral("WAYLAND_DISPLAY"));
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    bool met = measure(QStringLiteral("offscreen, software renderer"), offscreen);

    VirtualDisplay display;
    if (!display.start()) {
        std::fprintf(stderr, "bench_ui: Xvfb did not start\n");
        return EXIT_FAILURE;
    }
    QProcessEnvironment xcb = offscreen;
    xcb.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    xcb.insert(QStringLiteral("DISPLAY"), display.name());
    met = measure(QStringLiteral("Xvfb display, software renderer"), xcb) && met;
    std::printf(met ? "targets met\n" : "A TARGET WAS MISSED\n");
    return EXIT_SUCCESS;
}
