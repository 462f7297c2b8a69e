#pragma once

#include "api/api_texts.h"

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>
#include <QTimer>

#include <coroutine>

#include <chrono>
#include <optional>

namespace vell {

struct ExchangeLimits {
    std::chrono::milliseconds headers = api_texts::kHeaderLimit;
    std::chrono::milliseconds body = api_texts::kBodyLimit;
};

// Wakes the waiting exchange on anything the reply reports, or when the wait runs out. One
// waiter at a time; its resumption is posted, never run inside the reply's own signal.
class ReplyWatcher : public QObject {
    Q_OBJECT
public:
    explicit ReplyWatcher(QObject* reply);

    struct Wait {
        ReplyWatcher* watcher;
        std::chrono::milliseconds limit;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter) { watcher->_arm(waiter, limit); }
        // False when the limit ran out first.
        bool await_resume() const noexcept { return watcher->_woken; }
    };
    Wait next(std::chrono::milliseconds limit) { return Wait{this, limit}; }

private:
    void _arm(std::coroutine_handle<> waiter, std::chrono::milliseconds limit);
    void _wake(bool byReply);

    QTimer _timer;
    std::coroutine_handle<> _waiter;
    bool _woken = false;
};

// One HTTP exchange with the limits of the control plane: the status within the header limit,
// error bodies discarded unread, the body capped and complete within the body limit. Returns
// the body bytes of a 2xx answer; the status of any other answer becomes an ApiException.
QCoro::Task<QByteArray> exchange(QNetworkAccessManager& manager, QNetworkRequest request,
                                 QByteArray method, std::optional<QByteArray> body,
                                 ExchangeLimits limits);

} // namespace vell
