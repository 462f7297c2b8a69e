/*
 * Shows the connection's state in the system tray and offers connect or disconnect, show window
 * and quit from its menu. _follow recomputes the toggle's label and enabled state, and the icon
 * and tooltip, whenever the connection's status, its busy flag or the deletion state changes.
 * Clicking the icon or choosing show window emits showWindowRequested, and quit emits
 * quitRequested. The toggle acts on the controller's main action.
 */
#include "status_tray.h"

#include "desktop_texts.h"
#include "detached.h"
#include "tray_icon.h"

#include <array>

namespace vell {

namespace {

// Indexed by TrayState.
constexpr std::array<const char*, 5> kTooltips{
    desktop_texts::kTrayNotConnected, desktop_texts::kTrayConnecting, desktop_texts::kTrayConnected,
    desktop_texts::kTrayDisconnecting, desktop_texts::kTrayError};

// Stops an established connection or an attempt, as the window's main button does.
bool stops(const AppController& controller) {
    // Busy counts as well, so an attempt still in progress offers Disconnect before the connection
    // is established.
    return controller.status().isEstablished() || controller.busy();
}

} // namespace

StatusTray::StatusTray(AppController& controller, QObject* parent)
    : QObject(parent), _controller(controller) {
    // Left without text until the first _follow sets it.
    _toggleAction = _menu.addAction(QString(), this, &StatusTray::_toggle);
    _menu.addAction(QString::fromUtf8(desktop_texts::kShowWindow), this,
                    &StatusTray::showWindowRequested);
    _menu.addSeparator();
    _menu.addAction(QString::fromUtf8(desktop_texts::kQuit), this, &StatusTray::quitRequested);
    _icon.setContextMenu(&_menu);
    QObject::connect(&_icon, &QSystemTrayIcon::activated, this,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         // Only a plain click opens the window; other activations, such as the
                         // context menu or a double click, do not.
                         if (reason == QSystemTrayIcon::Trigger) emit showWindowRequested();
                     });
    QObject::connect(&_controller.connection(), &ConnectionState::statusChanged, this,
                     &StatusTray::_follow);
    QObject::connect(&_controller.connection(), &ConnectionState::busyChanged, this,
                     &StatusTray::_follow);
    QObject::connect(&_controller.access(), &AccessState::deletingChanged, this,
                     &StatusTray::_follow);
    // Run once at the start so the label, icon and tooltip match the current state before the icon
    // is shown.
    _follow();
    _icon.show();
}

bool StatusTray::available() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void StatusTray::_follow() {
    _toggleAction->setText(QString::fromUtf8(stops(_controller) ? desktop_texts::kDisconnect
                                                                : desktop_texts::kConnect));
    // Nothing starts or stops while the installation's data is deleted.
    _toggleAction->setEnabled(!_controller.deleting());
    const TrayState state = trayStateOf(_controller.status());
    // The label and enabled flag above are set on every call, because busy and deleting can change
    // without a change of tray state; the icon and tooltip are set again only when the state
    // differs from the one shown.
    if (state == _shown) return;
    _shown = state;
    _icon.setIcon(trayIcon(state));
    // at() throws for a state beyond the five tooltips rather than reading past the array.
    _icon.setToolTip(QString::fromUtf8(kTooltips.at(static_cast<std::size_t>(state))));
}

void StatusTray::_toggle() {
    switch (_controller.mainAction()) {
    case ShellState::MainAction::nothing:
        return;
    case ShellState::MainAction::disconnect:
        detached(_controller.disconnect());
        return;
    case ShellState::MainAction::askConsent:
        // Consent is asked in the window, before the first connection.
        emit showWindowRequested();
        return;
    // The connect and disconnect operations are passed to detached and not waited on here, so the
    // menu returns at once.
    case ShellState::MainAction::connect:
        detached(_controller.connect());
        return;
    }
}

} // namespace vell
