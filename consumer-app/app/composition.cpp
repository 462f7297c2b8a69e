/*
 * Builds the run's services from the build settings and chooses, by platform, between the
 * privileged desktop helper path and the native adapter. Members are constructed in their
 * declaration order, so each service exists before the services that hold a reference to it.
 * failedStart is the exit path for main when construction throws.
 */
#include "composition.h"

#include "build_settings.h"
#include "errors.h"
#include "platform_info.h"
#include "vpn/desktop_vpn_adapter.h"
#include "vpn/native_vpn_adapter.h"
#include "vpn/network_settings.h"

#include <QSslConfiguration>

#include <cstdio>
#include <cstdlib>

namespace vell {

namespace {

// On the helper path, credentials go into the shared desktop secrets; otherwise the platform's own
// credential store is used.
std::unique_ptr<CredentialStore> credentialStoreFor(SecureStore& secrets) {
    if (usesPrivilegedDesktopHelper()) return std::make_unique<DesktopCredentialStore>(secrets);
    return std::make_unique<PlatformCredentialStore>();
}

// An empty path means no per-user folder was found; throwing here stops construction before the
// store is built.
QString checkedPreferencesFile(const QString& file) {
    if (file.isEmpty())
        throw StateError(QStringLiteral("the preferences store has no per-user folder"));
    return file;
}

// The development control plane's own certificate authority, embedded in a Debug build and
// trusted beside the platform's; other builds cannot have one.
std::optional<QList<QSslCertificate>> trustAnchors() {
    const QByteArray anchor(build_settings::kDevTrustAnchor);
    // With no embedded anchor the result is nullopt, which leaves caCertificates unset.
    if (anchor.isEmpty()) return std::nullopt;
    const QList<QSslCertificate> extra = QSslCertificate::fromData(anchor, QSsl::Pem);
    // An anchor that is present but holds no PEM certificate is a build fault and stops the start.
    if (extra.isEmpty())
        throw StateError(QStringLiteral("the development trust anchor holds no certificate"));
    return QSslConfiguration::systemCaCertificates() + extra;
}

} // namespace

CompositionSettings CompositionSettings::fromBuild() {
    CompositionSettings settings;
    settings.baseUrl = QUrl(QString::fromUtf8(build_settings::kApiBaseUrl));
    settings.client.pilotAccessToken = QString::fromUtf8(build_settings::kPilotAccessToken);
    settings.client.caCertificates = trustAnchors();
    settings.preferencesFile = PreferencesStore::defaultFilePath();
    return settings;
}

// Runs in declaration order: _credentials reads _secrets, _client reads *_credentials, and
// _controller reads the adapter. Moving a member above one it uses would hand it an unconstructed
// object.
Composition::Composition(const CompositionSettings& settings)
    : _credentials(credentialStoreFor(_secrets)),
      _client(settings.baseUrl, *_credentials, settings.client),
      _preferencesStore(checkedPreferencesFile(settings.preferencesFile)),
      _preferences(_preferencesStore), _repository(_client), _adapter(_buildAdapter()),
      _controller(_preferences, _repository, *_adapter, _client) {}

// _vault and _transport are declared before _adapter, so they are already default-constructed when
// this assigns them. If they were declared after it, their own construction would replace what
// this set.
std::unique_ptr<VpnAdapter> Composition::_buildAdapter() {
    if (!usesPrivilegedDesktopHelper()) return std::make_unique<NativeVpnAdapter>();
    _vault = std::make_unique<DesktopKeyVault>(_secrets);
    _transport = std::make_unique<ProcessTunnelTransport>();
    return std::make_unique<DesktopVpnAdapter>(*_vault, *_transport, openNetworkSettings);
}

int failedStart(const std::exception& failure) {
    const QString text =
        QString::fromUtf8(startup_texts::kCannotStart).arg(QString::fromUtf8(failure.what()));
    std::fprintf(stderr, "%s\n", qPrintable(text));
    return EXIT_FAILURE;
}

} // namespace vell
