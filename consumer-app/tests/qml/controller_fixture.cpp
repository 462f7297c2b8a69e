/*
 * Builds a real AppController for QML tests from parts created in member order: the constructor
 * starts the development service and the client that trusts it, and the controller itself is only
 * built on the first call to `controller`. Preferences written before that call are already in the
 * file when the controller is constructed. The Q_INVOKABLE helpers work beside the controller
 * rather than through it. They write preferences straight into the store, script the fake back
 * end, count or slow the service's requests, and overwrite the preference file with text that is
 * not JSON.
 */
#include "controller_fixture.h"

#include "controller_texts.h"

#include <QFile>
#include <QQmlEngine>

namespace vell::test {

// Difficulty 8 is the lowest the client's solver accepts, which keeps enrolment quick. The token
// matches the one `_service` was built with, and trusting only the service's own CA is what lets
// TLS succeed on loopback.
ControllerFixture::ControllerFixture(QObject* parent) : QObject(parent) {
    _service.listen();
    _service.setDifficulty(8);
    ControlPlaneSettings settings;
    settings.pilotAccessToken = QStringLiteral("test-pilot-token-0123456789abcdefghijkl");
    settings.caCertificates = QList<QSslCertificate>{_service.caCertificate()};
    // Both of the client's request time limits, each set to five seconds.
    settings.limits = {std::chrono::milliseconds(5000), std::chrono::milliseconds(5000)};
    _client =
        std::make_unique<ControlPlaneClient>(QUrl(_service.baseUrl()), _credentials, settings);
    _repository = std::make_unique<ApiEndpointRepository>(*_client);
}

// The controller goes first: it holds a subscription to the back end's stream.
ControllerFixture::~ControllerFixture() {
    _controller.reset();
}

AppController* ControllerFixture::controller() {
    // Built lazily so that storeConsent and storePersona can run first. `report` also goes through
    // here, so reporting a connected status can itself build the controller.
    if (!_controller) {
        _controller =
            std::make_unique<AppController>(_preferences, *_repository, _adapter, *_client);
        // CppOwnership stops the QML engine from deleting the controller once the property hands
        // it to JavaScript; the unique_ptr remains its only owner.
        QQmlEngine::setObjectOwnership(_controller.get(), QQmlEngine::CppOwnership);
    }
    return _controller.get();
}

void ControllerFixture::storeConsent() {
    // Storing the current disclosure version is what marks consent as already given.
    _preferencesStore.writeText(preference_keys::disclosureVersion,
                                controller_texts::disclosureVersion);
}

void ControllerFixture::storePersona(const QString& name) {
    _preferencesStore.writeText(preference_keys::persona, name);
}

void ControllerFixture::report(const QString& phase) {
    VpnStatus status;
    status.phase = vpnPhaseFromName(phase);
    // Only a connected status carries the controller's selected location and a fixed handshake
    // time, so the established tunnel matches what the screen chose.
    if (status.phase == VpnPhase::connected) {
        status.endpointId = controller()->selectedEndpointId();
        status.handshakeAt = 1'700'000'000'000;
    }
    _adapter.push(status);
}

int ControllerFixture::requests(const QString& method, const QString& path) const {
    // Method and path reach the service as Latin-1 bytes, matching how its counts are keyed.
    return _service.count(method.toLatin1(), path.toLatin1());
}

void ControllerFixture::delay(const QString& path, int milliseconds) {
    devcp::Fault fault;
    // Only the header delay is set, so the path still gets its normal answer, just late.
    fault.headerDelayMs = milliseconds;
    _service.setFault(path.toLatin1(), fault);
}

void ControllerFixture::damagePreferences() {
    QFile file(_dir.filePath(QStringLiteral("preferences.json")));
    // WriteOnly truncates a QFile, so the file holds only this text afterwards; if the open fails,
    // the file is left as it was and nothing is reported.
    if (file.open(QIODevice::WriteOnly)) file.write("not json");
}

} // namespace vell::test
