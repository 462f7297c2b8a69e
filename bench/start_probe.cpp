/*
 * Timestamps the start-up of a probe process for bench_ui and prints what it saw. The constructor
 * reads the launch time that the parent put in kLaunchedAt, and each mark stores a phase with the
 * milliseconds since then, both ends read from CLOCK_MONOTONIC through monotonicNs. watch records
 * the first scene-graph synchronisation and the first swapped frame once each. kIdleMs after that
 * frame, report prints each mark, the CPU time at the frame and the resident set as "name value"
 * lines, and the event loop exits with 0.
 */
#include "start_probe.h"

#include <QCoreApplication>
#include <QFile>
#include <QQuickWindow>
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace vell::bench {

namespace {

double processCpuMs() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
}

// VmRSS is given in kB, so its first number divided by 1024 gives MB; -1 when the file or the line
// is missing.
double residentMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

} // namespace

double monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

StartProbe::StartProbe() {
    const char* launched = std::getenv(kLaunchedAt);
    if (!launched) {
        std::fprintf(stderr, "a probe is started by bench_ui, which sets %s\n", kLaunchedAt);
        std::exit(EXIT_FAILURE);
    }
    _launched = std::strtod(launched, nullptr);
}

void StartProbe::mark(const char* phase) {
    _marks.emplace_back(QString::fromLatin1(phase), (monotonicNs() - _launched) / 1e6);
}

void StartProbe::watch(QQuickWindow& window) {
    const auto marked = [this](const QString& phase) {
        return std::any_of(_marks.begin(), _marks.end(),
                           [&](const auto& entry) { return entry.first == phase; });
    };
    QObject::connect(
        &window, &QQuickWindow::beforeSynchronizing, &window,
        [this, marked] {
            if (!marked(QStringLiteral("first_sync"))) mark("first_sync");
        },
        Qt::DirectConnection);
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [this, marked] {
            // Later frames return here, so only the first one records its CPU time and schedules
            // the report.
            if (marked(QStringLiteral("first_frame"))) return;
            mark("first_frame");
            _cpuAtFirstFrame = processCpuMs();
            QTimer::singleShot(kIdleMs, QCoreApplication::instance(), [this] {
                report();
                QCoreApplication::exit(0);
            });
        },
        Qt::DirectConnection);
}

void StartProbe::report() const {
    for (const auto& [phase, at] : _marks)
        std::printf("%s %.1f\n", qPrintable(phase), at);
    std::printf("cpu %.1f\n", _cpuAtFirstFrame);
    std::printf("rss %.1f\n", residentMb());
    std::fflush(stdout);
}

} // namespace vell::bench
