/*
 * Runs every call the app makes to the control plane. _send builds one HTTPS request that must
 * stay on the configured origin, adds the pilot header and an optional bearer token, and passes it
 * to exchange. request first runs _ensureSession through the shared session step, so concurrent
 * callers wait on one load, enrolment or renewal. The session record is cached in _session and
 * written as JSON text to the credential store, stamped with the origin it belongs to. While
 * deleteInstallation runs, _deletionInProgress makes new requests fail.
 */
#include "control_plane.h"

#include "api/answers.h"
#include "api/api_limits.h"
#include "api/api_texts.h"
#include "api/proof_of_work.h"
#include "build_settings.h"
#include "errors.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QtConcurrent>

namespace vell {

namespace {

QString originOf(const QUrl& url) {
    QUrl origin;
    origin.setScheme(url.scheme());
    origin.setHost(url.host());
    const int defaultPort = url.scheme() == QLatin1String("https") ? 443 : 80;
    if (url.port() != -1 && url.port() != defaultPort) origin.setPort(url.port());
    return origin.toString(QUrl::FullyEncoded);
}

// Whole seconds, the unit expires_at is compared in.
qint64 nowSeconds() {
    return QDateTime::currentMSecsSinceEpoch() / 1000;
}

// A peer id is one path segment: ids that resolve to another path are refused.
void checkPeerId(const QString& endpointId) {
    // "." and ".." would be resolved away from /v1/peers/ during URL resolution; other characters
    // are percent-encoded by revoke.
    if (endpointId.isEmpty() || endpointId == QLatin1String(".") ||
        endpointId == QLatin1String(".."))
        throw FormatError(QStringLiteral("invalid endpoint id"));
}

} // namespace

ControlPlaneSettings::ControlPlaneSettings()
    : pilotAccessToken(QString::fromUtf8(build_settings::kPilotAccessToken)),
      proofThreads(proof::defaultThreads()) {}

ControlPlaneClient::ControlPlaneClient(QUrl baseUri, CredentialStore& credentialStore,
                                       ControlPlaneSettings settings)
    : _baseUri(std::move(baseUri)), _origin(originOf(_baseUri)), _credentialStore(credentialStore),
      _settings(std::move(settings)) {
    if (_baseUri.scheme() != QLatin1String("https")) throw ApiException(api_texts::requiresHttps);
    if (!_baseUri.userInfo().isEmpty() || _baseUri.hasQuery() || _baseUri.hasFragment())
        throw ApiException(api_texts::invalidAddress);
    // Static, so the pattern is compiled once; anchoring makes a 31-character token, or one with a
    // trailing space, fail the match.
    static const QRegularExpression tokenPattern(
        QRegularExpression::anchoredPattern(api_texts::pilotTokenPattern));
    if (!tokenPattern.match(_settings.pilotAccessToken).hasMatch())
        throw ApiException(api_texts::invalidInvitation);
}

void ControlPlaneClient::_checkDeletion() const {
    if (_deletionInProgress) throw ApiException(api_texts::deletionInProgress);
}

QCoro::Task<Json> ControlPlaneClient::_send(QString method, QString path, std::optional<Json> body,
                                            std::optional<QString> token) {
    // A path that is a full URL or starts with // resolves to another host; the origin and scheme
    // check refuses it before anything is sent.
    const QUrl url = _baseUri.resolved(QUrl(path));
    if (originOf(url) != _origin || url.scheme() != _baseUri.scheme())
        throw ApiException(api_texts::leavesOrigin);

    QNetworkRequest request(url);
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader(api_texts::pilotHeader.toLatin1(), _settings.pilotAccessToken.toLatin1());
    if (token) request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
    // The custom CA list replaces the default trust only in this request's configuration.
    if (_settings.caCertificates) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(*_settings.caCertificates);
        request.setSslConfiguration(tls);
    }
    std::optional<QByteArray> bytes;
    if (body) bytes = json::dump(*body);

    const QByteArray answer =
        co_await exchange(_httpClient, request, method.toLatin1(), bytes, _settings.limits);
    co_return readAnswerBody(answer);
}

QCoro::Task<Json> ControlPlaneClient::request(QString method, QString path,
                                              std::optional<Json> body) {
    _checkDeletion();
    co_await _sessionStep.run([this] { return _ensureSession(); });
    // Checked again after the await, because deleteInstallation may have started while this caller
    // waited on the session step.
    _checkDeletion();
    const Json& token = json::valueOf(*_session, "access_token");
    if (!token.is_string()) throw TypeError(QStringLiteral("\"access_token\" is not a text"));
    co_return co_await _send(method, path, body, json::toQString(token));
}

QCoro::Task<> ControlPlaneClient::_ensureSession() {
    // Cache first, then the store; a stored record for another origin is ignored and leads to a
    // new enrolment.
    std::optional<Json> record = _session;
    if (!record) {
        const std::optional<QString> saved = co_await _credentialStore.read();
        if (saved && !saved->isEmpty()) {
            Json parsed = readSessionRecord(saved->toUtf8());
            if (json::isText(json::valueOf(parsed, "api_origin"), _origin.toUtf8().constData()))
                record = std::move(parsed);
        }
    }
    if (!record) {
        record = co_await _enrol();
    } else {
        const qint64 expiresAt = json::requireInteger(*record, "expires_at");
        // Renews within 60 seconds of expiry: with now 1000 and expires_at 1060 it renews, with
        // expires_at 1061 it does not.
        if (nowSeconds() + api_limits::kRenewalMarginSeconds >= expiresAt) {
            Json renewal = Json::object();
            renewal["refresh_token"] = json::valueOf(*record, "refresh_token");
            // The renewal answer replaces the whole record, so it must carry its own expires_at
            // for the next check.
            record = co_await _send(QStringLiteral("POST"), QStringLiteral("/v1/sessions/renew"),
                                    renewal);
        }
    }
    (*record)["api_origin"] = _origin.toStdString();
    // Cached before the store write, so a failing write still leaves this client with the session
    // in memory.
    _session = record;
    co_await _credentialStore.write(QString::fromUtf8(json::dump(*record)));
}

QCoro::Task<Json> ControlPlaneClient::_enrol() {
    // Enrolment is three steps: fetch a challenge, solve it off the event loop, then post the
    // challenge id with the found nonce.
    const Json challenge =
        co_await _send(QStringLiteral("POST"), QStringLiteral("/v1/installations/challenge"));
    // The worker gets its own copy of the challenge and hands back the counter or the failure.
    // (Named steps: g++ 12 mishandles structured bindings and temporaries across co_await.)
    const auto search = [challenge, threads = _settings.proofThreads] {
        // The -1 is never used: either solveProof returns a counter of zero or more, or the
        // exception is captured.
        std::pair<qint64, std::exception_ptr> outcome{-1, nullptr};
        try {
            outcome.first = solveProof(challenge, threads);
        } catch (...) {
            outcome.second = std::current_exception();
        }
        return outcome;
    };
    // Runs on Qt's global thread pool, so the event loop keeps running during the search and the
    // coroutine resumes when the future finishes.
    QFuture<std::pair<qint64, std::exception_ptr>> running = QtConcurrent::run(search);
    const std::pair<qint64, std::exception_ptr> outcome = co_await running;
    // The worker's exception is raised again here, on the coroutine's side.
    if (outcome.second) std::rethrow_exception(outcome.second);
    const qint64 nonce = outcome.first;
    Json creation = Json::object();
    // The id is echoed as the JSON value received, not the text form the search used.
    creation["challenge_id"] = json::valueOf(challenge, "challenge_id");
    creation["nonce"] = nonce;
    co_return co_await _send(QStringLiteral("POST"), QStringLiteral("/v1/sessions"), creation);
}

qint64 ControlPlaneClient::solveProof(const Json& challenge, unsigned threads) {
    const qint64 counter = proof::smallestCounter(readChallenge(challenge, threads));
    // smallestCounter's negative result means no counter was found and is reported as a timed-out
    // proof.
    if (counter < 0) throw ApiException(api_texts::proofTimedOut);
    return counter;
}

QCoro::Task<PeerConfig> ControlPlaneClient::registerPeer(QString endpointId, QString publicKey) {
    Json body = Json::object();
    body["endpoint_id"] = endpointId.toStdString();
    body["public_key"] = publicKey.toStdString();
    Json answer = co_await request(QStringLiteral("POST"), QStringLiteral("/v1/peers"), body);
    co_return PeerConfig(std::move(answer));
}

QCoro::Task<> ControlPlaneClient::revoke(QString endpointId) {
    checkPeerId(endpointId);
    // Everything except unreserved characters and the five listed is encoded, so an id "a/b"
    // becomes "a%2Fb" and stays one segment.
    const QString path = QStringLiteral("/v1/peers/") +
                         QString::fromLatin1(QUrl::toPercentEncoding(endpointId, "!*'()"));
    co_await request(QStringLiteral("DELETE"), path);
}

QCoro::Task<bool> ControlPlaneClient::resetSession() {
    const std::optional<QString> saved = co_await _credentialStore.read();
    // Stays true when there is no session to end on the server.
    bool confirmed = true;
    if (_session || (saved && !saved->isEmpty())) {
        try {
            // Any failure here only clears confirmed; the local session and saved record are
            // cleared either way.
            co_await request(QStringLiteral("DELETE"), QStringLiteral("/v1/session"));
        } catch (...) {
            confirmed = false;
        }
    }
    _session.reset();
    co_await _credentialStore.write(QString());
    co_return confirmed;
}

QCoro::Task<InstallationDeletion> ControlPlaneClient::deleteInstallation() {
    _checkDeletion();
    // Set before the first await, so requests entering or resuming from here on fail with
    // deletionInProgress.
    _deletionInProgress = true;
    try {
        try {
            // Only waits for a running session step to finish; its failure is ignored because
            // deletion reads the record itself.
            co_await _sessionStep.join();
        } catch (...) {
        }
        const InstallationDeletion deletion = co_await _deleteSavedInstallation();
        _deletionInProgress = false;
        co_return deletion;
    } catch (...) {
        _deletionInProgress = false;
        throw;
    }
}

QCoro::Task<InstallationDeletion> ControlPlaneClient::_deleteSavedInstallation() {
    const std::optional<QString> saved = co_await _credentialStore.read();
    // Nothing cached or saved: returns the defaults, no cleanup pending and saved access removed.
    if (!_session && (!saved || saved->isEmpty())) co_return InstallationDeletion{};
    const Json record = _session ? *_session : readSessionRecord(saved->toUtf8());
    if (!json::isText(json::valueOf(record, "api_origin"), _origin.toUtf8().constData()))
        throw ApiException(api_texts::otherService);
    // The saved token is used as is, without renewal, through _send, since request would refuse
    // while deletion is in progress.
    const QString token = json::requireString(record, "access_token");
    const Json answer = co_await _send(QStringLiteral("DELETE"), QStringLiteral("/v1/installation"),
                                       std::nullopt, token);
    if (!json::isTrue(json::valueOf(answer, "accepted")))
        throw ApiException(api_texts::deletionNotConfirmed);
    // Dropped as soon as the service accepts, before the store write that may still fail.
    _session.reset();
    InstallationDeletion deletion;
    deletion.cleanupPending = json::isTrue(json::valueOf(answer, "cleanup_pending"));
    try {
        co_await _credentialStore.write(QString());
    } catch (...) {
        deletion.savedAccessRemoved = false;
    }
    co_return deletion;
}

} // namespace vell
