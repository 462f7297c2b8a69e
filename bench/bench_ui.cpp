// ./dev bench ui: the window's start, from process launch to its first frame, and its idle
// memory after that frame, against the floor of the toolkit: a minimal Qt Quick window
// (ui_floor/) started in the same run, alternating with the app process by process, with the
// same environment and renderer. Absolute times move with the machine's load; the ratios of the
// medians do far less, and they are what the targets hold. Offscreen and on an Xvfb display,
// both with the software renderer. Each app probe starts the way main does (one instance, the
// services, the root view, the desktop around it) and both report the times of their start-up
// phases, so the figures say where the time goes.
#include "build_settings.h"
#include "composition.h"
#include "controller_qml.h"
#include "desktop_integration.h"
#include "desktop_limits.h"
#include "licenses_model.h"
#include "single_instance.h"
#include "start_probe.h"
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
#include <QtQml/qqmlextensionplugin.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

Q_IMPORT_QML_PLUGIN(VellVPNPlugin)

namespace {

using vell::bench::StartProbe;

constexpr int kRuns = 11;
constexpr double kFirstFrameTargetRatio = 1.5;
constexpr double kRssTargetRatio = 1.3;
constexpr char kProbe[] = "--probe";

// The phases a probe reports, in order; each ends at its mark. The floor has no part of some.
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

// One measured start of the app, as main starts it.
int probe(int argc, char** argv) {
    StartProbe probe;
    probe.mark("main");

    QApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("VellVPN"));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(vell::build_settings::kAppId));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    probe.mark("application");
    vell::SingleInstance instance(vell::InstancePlace::forCurrentUser());
    if (instance.claim(vell::desktop_limits::kInstanceClaimLimit) !=
        vell::SingleInstance::Claim::first) {
        std::fprintf(stderr, "another instance holds the probe's place\n");
        return EXIT_FAILURE;
    }
    probe.mark("instance");
    vell::prepareUiToolkit();
    vell::registerAppLicenses();
    probe.mark("toolkit");
    std::optional<vell::Composition> composition;
    try {
        composition.emplace(vell::CompositionSettings::fromBuild());
    } catch (const std::exception& failure) {
        return vell::failedStart(failure);
    }
    const bool withTray = vell::StatusTray::available();
    QApplication::setQuitOnLastWindowClosed(!withTray);
    vell::QmlController qmlController(composition->controller());
    probe.mark("composition");

    QQmlApplicationEngine engine;
    vell::prepareQmlEngine(engine);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/VellVPN/VellVpnApp.qml")));
    probe.mark("qml_types");
    std::unique_ptr<QObject> root(component.createWithInitialProperties(
        {{QStringLiteral("controller"), QVariant::fromValue<QObject*>(&qmlController)},
         {QStringLiteral("closeHides"), withTray}}));
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window) {
        std::fprintf(stderr, "the root view is no window: %s\n",
                     qPrintable(component.errorString()));
        return EXIT_FAILURE;
    }
    probe.mark("qml_objects");
    vell::DesktopIntegration desktop(composition->controller(), *window, withTray);
    probe.mark("desktop");
    probe.watch(*window);
    window->show();
    return app.exec();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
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

// What the runs of one program gave: per phase its durations, and the first frames and RSS.
struct Samples {
    std::map<std::string, std::vector<double>> phase;
    std::vector<double> firstFrame;
    std::vector<double> cpu;
    std::vector<double> rss;
};

// One fresh process of `program`, a first run in a home of its own; its marks go to `into`.
void runProbe(const QString& title, const QString& program, const QStringList& arguments,
              const QProcessEnvironment& base, Samples& into) {
    QTemporaryDir home;
    QProcessEnvironment env = base;
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    env.insert(QLatin1String(vell::bench::kLaunchedAt),
               QString::number(vell::bench::monotonicNs(), 'f', 0));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        std::fprintf(stderr, "bench_ui: %s probe failed\n", qPrintable(title));
        std::exit(EXIT_FAILURE);
    }
    double previous = 0;
    bool framed = false;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 2) continue;
        const std::string name = parts[0].toStdString();
        const double value = parts[1].toDouble();
        if (name == "rss" || name == "cpu") {
            (name == "rss" ? into.rss : into.cpu).push_back(value);
            continue;
        }
        into.phase[name].push_back(value - previous);
        previous = value;
        if (name == "first_frame") {
            into.firstFrame.push_back(value);
            framed = true;
        }
    }
    if (!framed || into.rss.size() != into.firstFrame.size() ||
        into.cpu.size() != into.firstFrame.size()) {
        std::fprintf(stderr, "bench_ui: a %s probe reported no first frame or no memory\n",
                     qPrintable(title));
        std::exit(EXIT_FAILURE);
    }
}

std::string phaseCell(const Samples& samples, const char* phase) {
    const auto found = samples.phase.find(phase);
    if (found == samples.phase.end()) return "-";
    char cell[32];
    std::snprintf(cell, sizeof cell, "%.1f", median(found->second));
    return cell;
}

// Runs the app and the floor in turns in one configuration and prints their medians and
// ratios; false when a target is missed.
bool measure(const QString& title, const QProcessEnvironment& base) {
    Samples app;
    Samples floor;
    for (int run = 0; run < kRuns; ++run) {
        runProbe(QStringLiteral("app"), QCoreApplication::applicationFilePath(),
                 {QLatin1String(kProbe)}, base, app);
        runProbe(QStringLiteral("floor"), QStringLiteral(VELL_UI_FLOOR), {}, base, floor);
    }
    const double appFrame = median(app.firstFrame);
    const double floorFrame = median(floor.firstFrame);
    const double appRss = median(app.rss);
    const double floorRss = median(floor.rss);
    const double appCpu = median(app.cpu);
    const double floorCpu = median(floor.cpu);
    const double frameRatio = appFrame / floorFrame;
    const double rssRatio = appRss / floorRss;
    std::printf("%s, the app and a minimal Qt Quick window in turns, medians of %d runs each:\n",
                qPrintable(title), kRuns);
    std::printf(
        "  first frame after launch  %.2fx (target <= %.1fx): app %.0f ms, minimal %.0f ms\n",
        frameRatio, kFirstFrameTargetRatio, appFrame, floorFrame);
    std::printf(
        "  idle RSS                  %.2fx (target <= %.1fx): app %.1f MB, minimal %.1f MB\n",
        rssRatio, kRssTargetRatio, appRss, floorRss);
    std::printf("  CPU time by first frame   %.2fx: app %.0f ms, minimal %.0f ms\n",
                appCpu / floorCpu, appCpu, floorCpu);
    std::printf("  %9s %9s  phase (ms)\n", "app", "minimal");
    for (const auto& [phase, meaning] : kPhases)
        std::printf("  %9s %9s  %s\n", phaseCell(app, phase).c_str(),
                    phaseCell(floor, phase).c_str(), meaning);
    return frameRatio <= kFirstFrameTargetRatio && rssRatio <= kRssTargetRatio;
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
