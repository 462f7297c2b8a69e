// A client program that lives for a few exchanges: the development control plane and a client of
// it in one process, a catalog fetch (enrolment, session, catalog), then the end of main, so
// that the network thread ends just before the process does.
#include "api/control_plane.h"
#include "api/endpoint_repository.h"
#include "dev_control_plane.h"
#include "memory_credential_store.h"
#include "run_task.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QByteArray token = "exit-pilot-token-0123456789abcdefghijkl";
    vell::devcp::DevControlPlane service(token);
    if (!service.listen()) return 2;
    service.setDifficulty(8);
    vell::test::MemoryCredentialStore store;
    vell::ControlPlaneSettings settings;
    settings.pilotAccessToken = QString::fromLatin1(token);
    settings.caCertificates = QList<QSslCertificate>{service.caCertificate()};
    try {
        vell::ControlPlaneClient client(QUrl(service.baseUrl()), store, settings);
        if (vell::test::run(vell::ApiEndpointRepository(client).fetch()).isEmpty()) return 3;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "short-lived client: %s\n", failure.what());
        return 1;
    }
    return 0;
}
