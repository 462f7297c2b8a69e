/*
 * Wires the desktop services around the main window: the optional tray, notifications fed by
 * ConnectionNotices, and status checks triggered by waking from sleep and by route changes. The
 * tray's requests to show the window or to quit are routed here. Quit runs as a detached coroutine
 * that waits on the controller before calling the exit service.
 */
#include "desktop_integration.h"

#include "desktop_limits.h"
#include "detached.h"

#include "wakeup.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace vell {

namespace {

// How often a quit waiting for a deletion looks again, should an announcement be missed.
constexpr std::chrono::seconds kDeletionRecheck{1};

} // namespace

DesktopIntegration::Services DesktopIntegration::defaultServices() {
    return {DesktopChannels{}, &QCoreApplication::quit, desktop_limits::kQuitDisconnectLimit};
}

DesktopIntegration::DesktopIntegration(AppController& controller, QWindow& window, bool withTray,
                                       Services services, QObject* parent)
    : QObject(parent), _controller(controller), _window(window), _services(std::move(services)),
      _tray(withTray ? std::make_unique<StatusTray>(controller) : nullptr),
      _notifier(_services.channels, _tray ? &_tray->icon() : nullptr),
      _notices(controller, [this](const QString& title,
                                  const QString& body) { _notifier.notify(title, body); }),
      _sleep(_services.channels) {
    // checkStatus itself does nothing unless a connection is established.
    const auto check = [this] { detached(_controller.checkStatus()); };
    QObject::connect(&_sleep, &SleepWatch::resumed, this, check);
    QObject::connect(&_routes, &RouteWatch::changed, this, check);
    if (!_tray) return;
    QObject::connect(_tray.get(), &StatusTray::showWindowRequested, this,
                     &DesktopIntegration::showWindow);
    QObject::connect(_tray.get(), &StatusTray::quitRequested, this, [this] { detached(quit()); });
}

// showNormal both shows and restores a minimised window; show alone would leave it minimised.
void DesktopIntegration::showWindow() {
    if (_window.windowStates() & Qt::WindowMinimized)
        _window.showNormal();
    else
        _window.show();
    _window.raise();
    _window.requestActivate();
}

QCoro::Task<> DesktopIntegration::quit() {
    // The flag is never cleared, so any later quit request returns at once.
    if (_quitting) co_return;
    _quitting = true;
    Wakeup changed;
    // Every controller change wakes this local Wakeup, so the loops below look again as soon as
    // their condition can change, with the time limit as a fallback.
    QObject::connect(&_controller, &AppController::changed, &changed, &Wakeup::wake);
    // A deletion is never cut apart, and it ends by itself.
    while (_controller.deleting())
        co_await changed.next(kDeletionRecheck);
    if (_controller.status().isEstablished() || _controller.busy()) {
        // One deadline covers the whole wait, and each wait gets only the time left. For example,
        // with a 15000 ms limit and 4000 ms already spent, the next wait is at most 11000 ms.
        const QDeadlineTimer deadline(_services.quitDisconnectLimit);
        detached(_controller.disconnect());
        while (_controller.busy() && !deadline.hasExpired())
            co_await changed.next(std::chrono::milliseconds(deadline.remainingTime()));
    }
    // Reached whether the stop finished or the deadline ran out.
    _services.exit();
}

} // namespace vell
