#pragma once

#include <QList>
#include <QObject>
#include <QTimer>
#include <QtGlobal>

#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace vell {

// A listener's hold on a stream. Destroying it (or cancel) ends the subscription.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : _cancel(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : _cancel(std::exchange(other._cancel, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            cancel();
            _cancel = std::exchange(other._cancel, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { cancel(); }

    void cancel() {
        if (auto cancel = std::exchange(_cancel, {})) cancel();
    }

private:
    std::function<void()> _cancel;
};

template <class T> struct Listener {
    std::function<void(const T&)> onValue;
    std::function<void(std::exception_ptr)> onError;
};

// A source of values that anyone may subscribe to; each listen is a subscription of its own.
template <class T> class Stream {
public:
    using Listen = std::function<Subscription(Listener<T>)>;

    explicit Stream(Listen listen) : _listen(std::move(listen)) {}

    Subscription listen(std::function<void(const T&)> onValue,
                        std::function<void(std::exception_ptr)> onError = {}) const {
        return _listen(Listener<T>{std::move(onValue), std::move(onError)});
    }

private:
    Listen _listen;
};

// Every value that a broadcast of this run publishes takes the next number of one count, kept on
// the event loop like everything else. A listener can so tell whether the value it is handed was
// published before something it did itself: values are delivered later than they are published.
namespace publication {
namespace detail {
inline quint64 published = 0;
inline quint64 delivering = 0;
} // namespace detail

// How many values the broadcasts of this run have published so far.
inline quint64 count() {
    return detail::published;
}
// While a listener runs: the number its value took when it was published (0 outside delivery).
inline quint64 delivered() {
    return detail::delivering;
}
} // namespace publication

// Hands each value to the listeners subscribed when it was added, in the order added, from the
// event loop rather than inside add(), so that no listener runs in the middle of its source's
// work. Nothing is replayed to later listeners. A listener that cancels before delivery gets
// nothing more.
template <class T> class Broadcast {
public:
    Stream<T> stream() const {
        std::weak_ptr<Shared> weak = _shared;
        return Stream<T>([weak](Listener<T> listener) {
            const auto shared = weak.lock();
            if (!shared) return Subscription();
            const int id = shared->next++;
            shared->listeners.append({id, std::move(listener)});
            return Subscription([weak, id] {
                if (const auto alive = weak.lock())
                    alive->listeners.removeIf(
                        [id](const auto& entry) { return entry.first == id; });
            });
        });
    }

    void add(T value) {
        _post([value = std::move(value)](const Listener<T>& listener) {
            if (listener.onValue) listener.onValue(value);
        });
    }

    void addError(std::exception_ptr failure) {
        _post([failure](const Listener<T>& listener) {
            if (listener.onError) listener.onError(failure);
        });
    }

private:
    struct Shared {
        QList<std::pair<int, Listener<T>>> listeners;
        int next = 0;
    };

    void _post(std::function<void(const Listener<T>&)> deliver) {
        const quint64 number = ++publication::detail::published;
        QList<int> ids;
        for (const auto& entry : _shared->listeners)
            ids.append(entry.first);
        if (ids.isEmpty()) return;
        std::weak_ptr<Shared> weak = _shared;
        QTimer::singleShot(0, _context.get(), [weak, ids, number, deliver = std::move(deliver)] {
            const quint64 outer = std::exchange(publication::detail::delivering, number);
            for (int id : ids) {
                const auto shared = weak.lock();
                if (!shared) break;
                // Looked up each time: an earlier listener may have cancelled a later one.
                for (const auto& entry : shared->listeners) {
                    if (entry.first != id) continue;
                    const Listener<T> listener = entry.second;
                    deliver(listener);
                    break;
                }
            }
            publication::detail::delivering = outer;
        });
    }

    std::shared_ptr<Shared> _shared = std::make_shared<Shared>();
    std::unique_ptr<QObject> _context = std::make_unique<QObject>();
};

} // namespace vell
