#pragma once

#include "api/control_plane.h"
#include "api/endpoint_repository.h"
#include "controller.h"
#include "controller_texts.h"
#include "dev_control_plane.h"
#include "fake_vpn_adapter.h"
#include "memory_credential_store.h"
#include "run_task.h"
#include "security/preferences.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace vell::test {

namespace texts = controller_texts;
namespace keys = preference_keys;

inline const QString kPilotToken = QStringLiteral("test-pilot-token-0123456789abcdefghijkl");

// "phase" or "phase: message", for comparing whole statuses.
inline QString describe(const VpnStatus& status) {
    return vpnPhaseName(status.phase) + (status.message ? ": " + *status.message : QString());
}

inline VpnStatus statusOf(VpnPhase phase, std::optional<QString> endpointId = {},
                          std::optional<qint64> handshakeAt = {}) {
    VpnStatus status;
    status.phase = phase;
    status.endpointId = std::move(endpointId);
    status.handshakeAt = std::move(handshakeAt);
    return status;
}

// How the development service misbehaves on one path: another status, a late answer, a body.
inline devcp::Fault fault(int status, int delayMs = 0, QByteArray body = {}) {
    devcp::Fault f;
    f.status = status;
    f.headerDelayMs = delayMs;
    f.body = std::move(body);
    return f;
}

// The controller with its real preferences (a file in a fresh folder), a real client of the
// development control plane over TLS on loopback, and the scripted back end.
class ControllerTest : public ::testing::Test {
protected:
    // A connect or disconnect still running (a superseded one giving its registration back, or
    // a joined one resuming on its next turn) would resume on a destroyed controller.
    ~ControllerTest() override { _awaitSettled(); }

    void SetUp() override {
        ASSERT_TRUE(service.listen());
        service.setDifficulty(8);
        settings.pilotAccessToken = kPilotToken;
        settings.caCertificates = QList<QSslCertificate>{service.caCertificate()};
        settings.limits = {std::chrono::milliseconds(3000), std::chrono::milliseconds(3000)};
        client =
            std::make_unique<ControlPlaneClient>(QUrl(service.baseUrl()), credentials, settings);
        repository = std::make_unique<ApiEndpointRepository>(*client);
    }

    AppController& controller() {
        if (!_controller) {
            _controller =
                std::make_unique<AppController>(preferences, *repository, *backEnd, *client);
            _observer = std::make_unique<QObject>();
            AppController& c = *_controller;
            QObject* observer = _observer.get();
            const auto count = [this] { ++announcements; };
            QObject::connect(&c.connection(), &ConnectionState::busyChanged, observer, count);
            QObject::connect(&c.catalog(), &CatalogState::loadingChanged, observer, count);
            QObject::connect(&c.catalog(), &CatalogState::loadErrorChanged, observer, count);
            QObject::connect(&c.catalog(), &CatalogState::endpointsChanged, observer, count);
            QObject::connect(&c.catalog(), &CatalogState::selectionChanged, observer, count);
            QObject::connect(&c.choices(), &ChoicesState::initializedChanged, observer, count);
            QObject::connect(&c.choices(), &ChoicesState::consentChanged, observer, count);
            QObject::connect(&c.choices(), &ChoicesState::appearanceChanged, observer, count);
            QObject::connect(&c.choices(), &ChoicesState::personaChanged, observer, count);
            QObject::connect(&c.access(), &AccessState::deletingChanged, observer, count);
            QObject::connect(&c.connection(), &ConnectionState::statusChanged, observer, [this] {
                ++announcements;
                const VpnPhase phase = _controller->status().phase;
                if (phases.isEmpty() || phases.last() != phase) phases.append(phase);
            });
        }
        return *_controller;
    }

    // A new run of the app over the same files, service and back end.
    void restart() {
        _awaitSettled();
        _observer.reset();
        _controller.reset();
        announcements = 0;
        phases.clear();
    }

    void store(const QString& key, const QString& value) { preferencesStore.writeText(key, value); }
    std::optional<QString> stored(const QString& key) const {
        return preferencesStore.readText(key);
    }
    void damagePreferences() {
        QFile file(_dir.filePath("preferences.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not json");
    }

    void start() { run(controller().initialize()); }
    // Consent given and the gaming use chosen earlier: the catalog loads (enrolling a session)
    // and the gaming location is selected.
    void startReady() {
        store(keys::disclosureVersion, texts::disclosureVersion);
        store(keys::persona, QStringLiteral("gaming"));
        start();
        ASSERT_EQ(controller().endpoints().size(), 8);
        ASSERT_EQ(controller().selected()->id, "vpn-gaming-sg");
    }
    // An established connection, as the back end reports it.
    void establish(const QString& endpointId) {
        adapter.push(statusOf(VpnPhase::connected, endpointId, 1'700'000'000'000));
        ASSERT_TRUE(waitFor([this, endpointId] {
            return controller().status().isEstablished() &&
                   controller().status().endpointId == endpointId;
        }));
    }
    void push(VpnStatus status) {
        const VpnPhase phase = status.phase;
        adapter.push(std::move(status));
        ASSERT_TRUE(waitFor([this, phase] { return controller().status().phase == phase; }));
    }

    Endpoint endpoint(const QString& id) {
        for (const Endpoint& e : controller().endpoints())
            if (e.id == id) return e;
        ADD_FAILURE() << "no endpoint " << id.toStdString();
        return {};
    }

    template <class Predicate> static bool waitFor(Predicate predicate) {
        return QTest::qWaitFor(predicate, 5000);
    }
    // Lets queued deliveries run, for checks that something did not happen.
    static void settle() { QTest::qWait(50); }

    QTemporaryDir _dir;
    PreferencesStore preferencesStore{_dir.filePath("preferences.json")};
    LocalPreferences preferences{preferencesStore};
    devcp::DevControlPlane service{kPilotToken.toUtf8()};
    MemoryCredentialStore credentials;
    ControlPlaneSettings settings;
    std::unique_ptr<ControlPlaneClient> client;
    std::unique_ptr<ApiEndpointRepository> repository;
    FakeVpnAdapter adapter;
    VpnAdapter* backEnd = &adapter; // the adapter the controller is built with
    int announcements = 0;          // change signals of the controller's parts
    QList<VpnPhase> phases;         // each change of phase seen at an announcement

private:
    void _awaitSettled() {
        if (_controller) waitFor([this] { return _controller->settled(); });
    }

    std::unique_ptr<AppController> _controller;
    // The context of the announcement counter: it ends before the controller does, so that
    // nothing the controller announces while it is destroyed reaches the counter.
    std::unique_ptr<QObject> _observer;
};

} // namespace vell::test
