#include "http_exchange.h"

#include "api/api_limits.h"
#include "api/api_texts.h"
#include "api/one_shot_body.h"
#include "errors.h"

#include <QElapsedTimer>
#include <QNetworkReply>

#include <memory>
#include <utility>

#include <openssl/crypto.h>

namespace vell {

namespace {

// OpenSSL frees its global state in an exit handler, while a network thread that ended just
// before the exit (a manager waits for its thread, but the thread's own thread-local clean-up,
// OpenSSL's among it, runs after that wait has returned) can still be in that clean-up: the
// state is left to the end of the process. Set before main, so before anything starts OpenSSL.
[[maybe_unused]] const bool tlsStateKeptToExit =
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;

} // namespace

ReplyWatcher::ReplyWatcher(QObject* reply) {
    auto* r = qobject_cast<QNetworkReply*>(reply);
    auto wake = [this] { this->wake(); };
    connect(r, &QNetworkReply::metaDataChanged, this, wake);
    connect(r, &QNetworkReply::readyRead, this, wake);
    connect(r, &QNetworkReply::finished, this, wake);
    connect(r, &QNetworkReply::errorOccurred, this, wake);
}

HttpClient::Use::~Use() {
    if (--_client._inFlight == 0 && _client._poolStuck) {
        _client._poolStuck = false;
        _client._manager.clearConnectionCache();
    }
}

namespace {

struct LaterDeleter {
    void operator()(QNetworkReply* reply) const {
        reply->disconnect();
        if (reply->isRunning()) reply->abort();
        reply->deleteLater();
    }
};

using ReplyHandle = std::unique_ptr<QNetworkReply, LaterDeleter>;

QString statusMessage(int status) {
    switch (status) {
    case 401:
        return api_texts::sessionExpired;
    case 429:
        return api_texts::tooManyRequests;
    case 503:
        return api_texts::notReady;
    default:
        return api_texts::otherStatus.arg(status);
    }
}

TransportError transportFailure(const QNetworkReply& reply) {
    // The resend that a one-shot body refuses reports no text of its own.
    if (reply.error() == QNetworkReply::ContentReSendError)
        return TransportError(
            QStringLiteral("connection closed before any answer; not sent again"));
    return TransportError(reply.errorString());
}

std::chrono::milliseconds remaining(const QElapsedTimer& clock, std::chrono::milliseconds limit) {
    return std::max(std::chrono::milliseconds{0},
                    limit - std::chrono::milliseconds{clock.elapsed()});
}

} // namespace

QCoro::Task<QByteArray> exchange(HttpClient& client, QNetworkRequest request, QByteArray method,
                                 std::optional<QByteArray> body, ExchangeLimits limits) {
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // The pooled connection object otherwise stays for two minutes after its last use, which a
    // client in steady use never reaches, and grows with every exchange it carries.
    request.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute, 0);
    // Declared before the reply, so that it counts the exchange until the reply is given up.
    const HttpClient::Use use(client);
    // The body device lives as long as the reply that reads it.
    auto* upload = new OneShotBody(body.value_or(QByteArray()));
    ReplyHandle reply(client.manager().sendCustomRequest(request, method, upload));
    upload->setParent(reply.get());
    ReplyWatcher watcher(reply.get());
    bool sent = false;
    QObject::connect(reply.get(), &QNetworkReply::requestSent, reply.get(),
                     [&sent] { sent = true; });

    QElapsedTimer clock;
    clock.start();
    auto hasStatus = [&] {
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    };
    while (!hasStatus() && !reply->isFinished()) {
        const bool woke = co_await watcher.next(remaining(clock, limits.headers));
        if (!woke && !hasStatus() && !reply->isFinished()) {
            reply->abort();
            if (!sent) client.markPoolStuck();
            throw TimeoutError(QStringLiteral("no response headers in time"));
        }
    }
    if (!hasStatus()) throw transportFailure(*reply);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status >= 300) {
        reply->abort();
        throw ApiException(statusMessage(status));
    }

    QByteArray collected;
    clock.restart();
    for (;;) {
        const qint64 available = reply->bytesAvailable();
        if (available > 0) {
            if (collected.size() + available > api_limits::kMaxBodyBytes) {
                reply->abort();
                throw ApiException(api_texts::tooLarge);
            }
            collected += reply->read(available);
            continue;
        }
        if (reply->isFinished()) break;
        const bool woke = co_await watcher.next(remaining(clock, limits.body));
        if (!woke && reply->bytesAvailable() == 0 && !reply->isFinished()) {
            reply->abort();
            throw TimeoutError(QStringLiteral("response body not complete in time"));
        }
    }
    if (reply->error() != QNetworkReply::NoError) throw transportFailure(*reply);
    co_return collected;
}

} // namespace vell
