#pragma once

#include "api/api_texts.h"
#include "wakeup.h"

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <chrono>
#include <optional>

namespace vell {

struct ExchangeLimits {
    std::chrono::milliseconds headers = api_texts::kHeaderLimit;
    std::chrono::milliseconds body = api_texts::kBodyLimit;
};

// Wakes the waiting exchange on anything the reply reports, or when the wait runs out.
class ReplyWatcher : public Wakeup {
public:
    explicit ReplyWatcher(QObject* reply);
};

// One HTTP exchange with the limits of the control plane: the status within the header limit,
// error bodies discarded unread, the body capped and complete within the body limit. Returns
// the body bytes of a 2xx answer; the status of any other answer becomes an ApiException. The
// service receives the request at most once: a connection closed with no answer fails the
// exchange with a TransportError instead of sending the request again. Each exchange has a
// network manager, and so connections, of its own, which end with it: a connection that the
// service holds open without answering cannot hold up a later request (the network layer would
// queue that one behind the unfinished TLS handshake), and nothing is pooled across exchanges.
QCoro::Task<QByteArray> exchange(QNetworkRequest request, QByteArray method,
                                 std::optional<QByteArray> body, ExchangeLimits limits);

} // namespace vell
