#pragma once

#include "api/http_exchange.h"
#include "json_read.h"
#include "models/peer_config.h"
#include "security/credential_store.h"
#include "shared_step.h"

#include <QCoroTask>
#include <QList>
#include <QSslCertificate>
#include <QUrl>

#include <memory>
#include <optional>

namespace vell {

struct ControlPlaneSettings {
    ControlPlaneSettings();

    QString pilotAccessToken;
    // When set, the only certificate authorities trusted (the development service's own CA);
    // otherwise the platform's default verification.
    std::optional<QList<QSslCertificate>> caCertificates;
    ExchangeLimits limits;
    unsigned proofThreads;
};

// The app's only road to the control plane.
// What an accepted deletion left behind. Once the service has accepted, the saved access is
// gone there whatever the local store does, so a failed local removal is reported, not raised.
struct InstallationDeletion {
    bool cleanupPending = false;
    bool savedAccessRemoved = true;
};

class ControlPlaneClient {
public:
    // Raises ApiException when the base URL or the pilot token fails its checks.
    ControlPlaneClient(QUrl baseUri, CredentialStore& credentialStore,
                       ControlPlaneSettings settings = {});

    QCoro::Task<Json> _send(QString method, QString path, std::optional<Json> body = {},
                            std::optional<QString> token = {});
    void _checkDeletion() const;

    // The session step, shared by concurrent callers, then _send with the session's token.
    QCoro::Task<Json> request(QString method, QString path, std::optional<Json> body = {});
    QCoro::Task<> _ensureSession();

    // The smallest qualifying counter; runs the search on worker threads.
    static qint64 solveProof(const Json& challenge, unsigned threads);

    QCoro::Task<PeerConfig> registerPeer(QString endpointId, QString publicKey);
    QCoro::Task<> revoke(QString endpointId);
    QCoro::Task<bool> resetSession();
    QCoro::Task<InstallationDeletion> deleteInstallation();

    // Scheme, "://", host, and the port only when it is not the scheme's default.
    QString origin() const { return _origin; }
    const std::optional<Json>& session() const { return _session; }
    bool deletionInProgress() const { return _deletionInProgress; }

private:
    QCoro::Task<Json> _enrol();
    QCoro::Task<InstallationDeletion> _deleteSavedInstallation();

    QUrl _baseUri;
    QString _origin;
    CredentialStore& _credentialStore;
    ControlPlaneSettings _settings;
    HttpClient _httpClient;
    std::optional<Json> _session;
    SharedStep _sessionStep; // the running session step
    bool _deletionInProgress = false;
};

} // namespace vell
