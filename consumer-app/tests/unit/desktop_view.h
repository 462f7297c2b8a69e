#pragma once

#include "desktop_channels.h"
#include "status_tray.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace vell::test {

// The tray as the system's tray host shows it and a user uses it: on Linux the registered
// StatusNotifierItem and its menu over D-Bus; on Windows the notification area's icon, its
// tooltip and the menu Qt opens on it.
class TrayView {
public:
    explicit TrayView(StatusTray& tray);
    ~TrayView();

    // Forgets every tray the host saw; before a case makes its tray.
    static void reset();

    QString tooltip();
    // The menu's entries in order, separators left out, a disabled one as "Label (disabled)".
    QStringList labels();
    // A click on the entry with this label.
    void click(const QString& label);

private:
    struct Native;
    std::unique_ptr<Native> _native;
};

// The system around the app as a case plays it: where the desktop's services are, and its turns
// into sleep and back. On Linux private buses, the login manager a stand-in on the one that
// serves as the system bus; on Windows the power broadcast the system itself sends.
class DesktopSystem {
public:
    DesktopSystem();
    ~DesktopSystem();

    DesktopChannels channels() const;
    void sleep();
    void wake();

private:
    struct Native;
    std::unique_ptr<Native> _native;
};

} // namespace vell::test
