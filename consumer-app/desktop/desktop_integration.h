#pragma once

#include "connection_notices.h"
#include "controller.h"
#include "desktop_notifier.h"
#include "route_watch.h"
#include "sleep_watch.h"
#include "status_tray.h"

#include <QCoroTask>
#include <QObject>
#include <QWindow>

#include <chrono>
#include <functional>
#include <memory>

namespace vell {

// The services of the desktop around the window: the tray (when the desktop has one), the
// notifications of the connection's turns, and an immediate status check when the system wakes
// up or its default network changes while connected.
class DesktopIntegration : public QObject {
    Q_OBJECT

public:
    struct Services {
        DesktopChannels channels;
        // Ends the run; the application's quit unless a test stands in.
        std::function<void()> exit;
        std::chrono::milliseconds quitDisconnectLimit;
    };
    static Services defaultServices();

    // withTray: the desktop shows tray icons (StatusTray::available()); the window then hides
    // on close and the app runs on until Quit.
    DesktopIntegration(AppController& controller, QWindow& window, bool withTray,
                       Services services = defaultServices(), QObject* parent = nullptr);

    // Brings the window to the front, also from hidden or minimised.
    void showWindow();
    // Quit from the tray: waits for a running deletion, stops the connection (waiting for the
    // stop at most quitDisconnectLimit), then exits. A second request while one runs is the same.
    QCoro::Task<> quit();
    // The tray, when the desktop shows one.
    StatusTray* tray() const { return _tray.get(); }

private:
    AppController& _controller;
    QWindow& _window;
    Services _services;
    // Before the notifier, whose messages it shows on Windows.
    std::unique_ptr<StatusTray> _tray;
    DesktopNotifier _notifier;
    ConnectionNotices _notices;
    SleepWatch _sleep;
    RouteWatch _routes;
    bool _quitting = false;
};

} // namespace vell
