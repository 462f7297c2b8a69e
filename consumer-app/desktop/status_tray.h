#pragma once

#include "controller.h"
#include "tray_state.h"

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include <optional>

namespace vell {

// The icon in the desktop's tray (a StatusNotifierItem where the desktop offers one): the
// connection's state as picture and tooltip, and a menu with Connect or Disconnect (following
// the state, as the window's main button does), Show window and Quit. Needs a QApplication.
class StatusTray : public QObject {
    Q_OBJECT

public:
    explicit StatusTray(AppController& controller, QObject* parent = nullptr);

    // Whether the desktop shows tray icons; without one the app has no tray.
    static bool available();

    // The icon itself, whose messages are the notices on Windows.
    QSystemTrayIcon& icon() { return _icon; }

signals:
    void showWindowRequested();
    void quitRequested();

private:
    void _follow();
    void _toggle();

    AppController& _controller;
    QMenu _menu;
    QAction* _toggleAction;
    QSystemTrayIcon _icon;
    std::optional<TrayState> _shown;
};

} // namespace vell
