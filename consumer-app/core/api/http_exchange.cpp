#include "http_exchange.h"

#include "errors.h"

#include <QElapsedTimer>
#include <QNetworkReply>

#include <memory>
#include <utility>

namespace vell {

ReplyWatcher::ReplyWatcher(QObject* reply) {
    auto* r = qobject_cast<QNetworkReply*>(reply);
    auto wake = [this] { this->wake(); };
    connect(r, &QNetworkReply::metaDataChanged, this, wake);
    connect(r, &QNetworkReply::readyRead, this, wake);
    connect(r, &QNetworkReply::finished, this, wake);
    connect(r, &QNetworkReply::errorOccurred, this, wake);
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

std::chrono::milliseconds remaining(const QElapsedTimer& clock, std::chrono::milliseconds limit) {
    return std::max(std::chrono::milliseconds{0},
                    limit - std::chrono::milliseconds{clock.elapsed()});
}

} // namespace

QCoro::Task<QByteArray> exchange(QNetworkAccessManager& manager, QNetworkRequest request,
                                 QByteArray method, std::optional<QByteArray> body,
                                 ExchangeLimits limits) {
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    ReplyHandle reply(body ? manager.sendCustomRequest(request, method, *body)
                           : manager.sendCustomRequest(request, method));
    ReplyWatcher watcher(reply.get());

    // The network layer resends a request on its own when a connection closes before any answer
    // byte; the client never repeats an exchange, so a second send fails this one.
    int sends = 0;
    QObject::connect(reply.get(), &QNetworkReply::requestSent, &watcher, [&sends, &reply] {
        if (++sends > 1) reply->abort();
    });

    QElapsedTimer clock;
    clock.start();
    auto hasStatus = [&] {
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    };
    while (!hasStatus() && !reply->isFinished()) {
        const bool woke = co_await watcher.next(remaining(clock, limits.headers));
        if (!woke && !hasStatus() && !reply->isFinished()) {
            reply->abort();
            throw TimeoutError(QStringLiteral("no response headers in time"));
        }
    }
    if (sends > 1) throw TransportError(QStringLiteral("request was sent more than once"));
    if (!hasStatus()) throw TransportError(reply->errorString());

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
            if (collected.size() + available > api_texts::kMaxBodyBytes) {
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
    if (sends > 1) throw TransportError(QStringLiteral("request was sent more than once"));
    if (reply->error() != QNetworkReply::NoError) throw TransportError(reply->errorString());
    co_return collected;
}

} // namespace vell
