// ./dev bench cycles: many connect/disconnect cycles of the real app core (controller, client,
// key vault, desktop adapter, helper process transport) against the development control plane
// in a process of its own and the stand-in helper, whose tunnel comes up at once. Prints the
// app's memory after each block of cycles and the slope per cycle, from heap in use (exact,
// what a leak shows in) and from the resident set (what the system sees).
#include "api/control_plane.h"
#include "api/endpoint_repository.h"
#include "controller.h"
#include "memory_secure_store.h"
#include "run_task.h"
#include "security/credential_store.h"
#include "security/desktop_vault.h"
#include "security/preferences.h"
#include "vpn/desktop_vpn_adapter.h"
#include "vpn/process_tunnel_transport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace vell;

namespace {

constexpr int kWarmUp = 20;
constexpr int kCycles = 200;
constexpr int kBlock = 20;
const QString kToken = QStringLiteral("bench-pilot-token-0123456789abcdefghijkl");

double heapKb() {
    return static_cast<double>(mallinfo2().uordblks) / 1024.0;
}

double residentKb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

// Least-squares slope of y over the sample index.
double slope(const std::vector<double>& y) {
    const double n = static_cast<double>(y.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        const double x = static_cast<double>(i);
        sx += x;
        sy += y[i];
        sxx += x * x;
        sxy += x * y[i];
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

void cycle(AppController& controller) {
    test::run(controller.connect());
    if (!QTest::qWaitFor([&] { return controller.status().isEstablished(); }, 10'000))
        throw std::runtime_error("no connection within 10 s");
    test::run(controller.disconnect());
    if (controller.status().phase != VpnPhase::disconnected)
        throw std::runtime_error("disconnect did not end disconnected");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QProcess service;
    service.setStandardErrorFile(QProcess::nullDevice());
    service.start(QStringLiteral(VELL_DEV_CONTROL_PLANE),
                  {"--port", "0", "--difficulty", "8", "--pilot-token", kToken, "--ca-out",
                   dir.filePath("ca.pem")});
    if (!service.waitForReadyRead(10'000)) {
        std::fputs("bench cycles: the development control plane did not start\n", stderr);
        return 1;
    }
    const QUrl baseUrl(QString::fromUtf8(service.readLine().trimmed()));
    QFile ca(dir.filePath("ca.pem"));
    if (!ca.open(QIODevice::ReadOnly)) return 1;

    qputenv("VELL_FAKE_HELPER_MODE", "tunnel");
    int status = 0;
    try {
        test::MemorySecureStore secrets;
        DesktopCredentialStore credentials(secrets);
        ControlPlaneSettings settings;
        settings.pilotAccessToken = kToken;
        settings.caCertificates = QSslCertificate::fromData(ca.readAll(), QSsl::Pem);
        ControlPlaneClient client(baseUrl, credentials, settings);
        ApiEndpointRepository repository(client);
        PreferencesStore preferencesStore(dir.filePath("preferences.json"));
        LocalPreferences preferences(preferencesStore);
        DesktopKeyVault vault(secrets);
        ProcessTunnelTransport transport(QStringLiteral(VELL_FAKE_HELPER));
        // Polled often, so that each cycle takes the time of its own work.
        DesktopVpnAdapter adapter(
            vault, transport, [] { return true; }, std::chrono::milliseconds(20));
        AppController controller(preferences, repository, adapter, client);
        test::run(controller.initialize());
        test::run(controller.acceptDisclosure());
        test::run(controller.completeOnboarding(Persona::gaming));

        for (int i = 0; i < kWarmUp; ++i)
            cycle(controller);
        std::vector<double> heap{heapKb()}, resident{residentKb()};
        std::printf("%8s %12s %12s\n", "cycles", "heap KB", "RSS KB");
        std::printf("%8d %12.0f %12.0f\n", 0, heap.back(), resident.back());
        for (int done = 0; done < kCycles;) {
            for (int i = 0; i < kBlock; ++i, ++done)
                cycle(controller);
            heap.push_back(heapKb());
            resident.push_back(residentKb());
            std::printf("%8d %12.0f %12.0f\n", done, heap.back(), resident.back());
        }
        std::printf("app memory slope per connect/disconnect cycle over %d cycles: heap %.2f KB, "
                    "RSS %.2f KB\n",
                    kCycles, slope(heap) / kBlock, slope(resident) / kBlock);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench cycles: %s\n", failure.what());
        status = 1;
    }
    service.kill();
    service.waitForFinished();
    return status;
}
