#pragma once

#include "api/api_limits.h"
#include "wakeup.h"

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <chrono>
#include <optional>

namespace vell {

struct ExchangeLimits {
    std::chrono::milliseconds headers = api_limits::kHeaderLimit;
    std::chrono::milliseconds body = api_limits::kBodyLimit;
};

// Wakes the waiting exchange on anything the reply reports, or when the wait runs out.
class ReplyWatcher : public Wakeup {
public:
    explicit ReplyWatcher(QObject* reply);
};

// The network manager that every exchange of a control-plane client goes through, for the
// client's whole life, and what its exchanges share. Qt hands a queued request to whichever
// pooled connection is ready first and counts a connection still in its TLS handshake as one
// about to be ready: a connection that the service accepted and never answered would hold up
// a request for ever. A request that timed out without ever being sent shows such a connection,
// and the pool is dropped (with the network thread that holds it) once no exchange is in flight.
class HttpClient {
public:
    QNetworkAccessManager& manager() { return _manager; }

    // Counts an exchange in flight for as long as it lives.
    class Use {
    public:
        explicit Use(HttpClient& client) : _client(client) { ++_client._inFlight; }
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        HttpClient& _client;
    };
    void markPoolStuck() { _poolStuck = true; }

private:
    QNetworkAccessManager _manager;
    int _inFlight = 0;
    bool _poolStuck = false;
};

// One HTTP exchange with the limits of the control plane: the status within the header limit,
// error bodies discarded unread, the body capped and complete within the body limit. Returns
// the body bytes of a 2xx answer; the status of any other answer becomes an ApiException. The
// service receives the request at most once: a connection closed with no answer fails the
// exchange with a TransportError instead of sending the request again.
QCoro::Task<QByteArray> exchange(HttpClient& client, QNetworkRequest request, QByteArray method,
                                 std::optional<QByteArray> body, ExchangeLimits limits);

} // namespace vell
