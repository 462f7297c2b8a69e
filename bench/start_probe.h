#pragma once

#include <QString>

#include <utility>
#include <vector>

class QQuickWindow;

namespace vell::bench {

// The environment variable through which bench_ui hands a probe its launch time
// (CLOCK_MONOTONIC, in nanoseconds).
inline constexpr char kLaunchedAt[] = "VELLVPN_BENCH_LAUNCHED_AT_NS";
// How long a probe idles after its first frame before it reads its resident memory.
inline constexpr int kIdleMs = 1000;

double monotonicNs();

// One measured start of a window program: each mark is the time since launch when a phase
// ended. After the window's first frame and a second of idling it prints "phase ms" lines in
// the order of the marks, "cpu ms" (the CPU time of all its threads by the first frame, which
// the machine's load moves far less than the times since launch) and "rss MB", then ends the
// event loop.
class StartProbe {
public:
    StartProbe();
    void mark(const char* phase);
    // Marks "first_sync" and "first_frame" on the window's first synchronisation and frame.
    void watch(QQuickWindow& window);

private:
    void report() const;

    double _launched;
    double _cpuAtFirstFrame = 0;
    std::vector<std::pair<QString, double>> _marks;
};

} // namespace vell::bench
