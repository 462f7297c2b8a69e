/*
 * Builds a controller whose client points at an address that is never contacted, and initializes
 * it at once in the constructor. Tests can break the preference file with text that is not JSON,
 * or read the stored appearance directly through the store, bypassing the controller.
 */
#include "controller_harness.h"

#include <QFile>

namespace vell::test {

namespace {
const QString kUnreachableService = QStringLiteral("https://127.0.0.1:9");
const QString kPilotToken = QStringLiteral("test-pilot-token-0123456789abcdefghijkl");
} // namespace

ControllerHarness::ControllerHarness(QObject* parent)
    : QObject(parent), _store(_dir.filePath(QStringLiteral("preferences.json"))) {
    ControlPlaneSettings settings;
    settings.pilotAccessToken = kPilotToken;
    _client =
        std::make_unique<ControlPlaneClient>(QUrl(kUnreachableService), _credentials, settings);
    _repository = std::make_unique<ApiEndpointRepository>(*_client);
    _controller = std::make_unique<AppController>(_preferences, *_repository, _adapter, *_client);
    // Initialization runs here, before any test can touch the controller.
    _controller->initialize(QJSValue());
}

ControllerHarness::~ControllerHarness() = default;

void ControllerHarness::breakPreferences() {
    QFile file(_dir.filePath(QStringLiteral("preferences.json")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write("not json");
}

QString ControllerHarness::storedAppearance() const {
    try {
        return _store.readText(preference_keys::appearance).value_or(QString());
    } catch (...) {
        return QString();
    }
}

} // namespace vell::test
