/*
 * Turns the IP Helper's interface and route notices into RouteWatch::changed on the watch's own
 * thread. The callbacks run on the IP Helper's thread, drop registration notices and routes that
 * are not defaults, and call tell. tell uses an atomic flag so that only one queued emission is
 * waiting at a time. A registration that fails leaves its handle null, so the destructor cancels
 * only the ones that were made.
 */
#include "route_watch_windows.h"

#include "route_watch.h"

#include <QMetaObject>

#include <atomic>

namespace vell {

bool routeNoticeMatters(const MIB_IPFORWARD_ROW2* row, MIB_NOTIFICATION_TYPE type) {
    return type != MibInitialNotification && row != nullptr &&
           row->DestinationPrefix.PrefixLength == 0;
}

bool interfaceNoticeMatters(MIB_NOTIFICATION_TYPE type) {
    return type != MibInitialNotification;
}

// The IP Helper calls back on a thread of its own; the news is handed to the watch's thread,
// once for all notices that arrive before it is told.
struct RouteWatch::Native {
    RouteWatch* owner = nullptr;
    // Set by the callback threads and cleared on the owner's thread, so it must be atomic.
    std::atomic<bool> pending{false};
    HANDLE interfaces = nullptr;
    HANDLE routes = nullptr;

    // Returns once no callback runs any more.
    ~Native() {
        if (routes) CancelMibChangeNotify2(routes);
        if (interfaces) CancelMibChangeNotify2(interfaces);
    }

    void tell() {
        // exchange returns the earlier value: when an emission is already queued, this notice is
        // covered by it, so three notices before the event loop runs give one changed.
        if (pending.exchange(true)) return;
        QMetaObject::invokeMethod(
            owner,
            [this] {
                // Cleared before emitting, so a notice that arrives while the slots run queues a
                // new emission instead of being lost.
                pending = false;
                emit owner->changed();
            },
            Qt::QueuedConnection);
    }

    static void CALLBACK onInterface(PVOID context, PMIB_IPINTERFACE_ROW,
                                     MIB_NOTIFICATION_TYPE type) {
        if (interfaceNoticeMatters(type)) static_cast<Native*>(context)->tell();
    }
    static void CALLBACK onRoute(PVOID context, PMIB_IPFORWARD_ROW2 row,
                                 MIB_NOTIFICATION_TYPE type) {
        if (routeNoticeMatters(row, type)) static_cast<Native*>(context)->tell();
    }
};

RouteWatch::RouteWatch(QObject* parent) : QObject(parent), _native(std::make_unique<Native>()) {
    // Set before registering, since a callback may run as soon as registration returns.
    _native->owner = this;
    if (NotifyIpInterfaceChange(AF_UNSPEC, &Native::onInterface, _native.get(), FALSE,
                                &_native->interfaces) != NO_ERROR)
        _native->interfaces = nullptr;
    if (NotifyRouteChange2(AF_UNSPEC, &Native::onRoute, _native.get(), FALSE, &_native->routes) !=
        NO_ERROR)
        _native->routes = nullptr;
}

RouteWatch::~RouteWatch() = default;

} // namespace vell
