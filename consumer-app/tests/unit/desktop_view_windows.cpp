#include "desktop_view.h"

#include "power_broadcast.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace vell::test {

// Windows has no tray host to ask: the icon's tooltip is what Qt hands the notification area
// (Shell_NotifyIcon), and the menu it opens on the icon is this very widget, whose entries a click
// triggers. Under Wine's null graphics driver the notification area has no window, so what the
// system draws of the icon, its tooltip and its messages is not seen here.
struct TrayView::Native {
    QSystemTrayIcon& icon;

    QList<QAction*> entries() const {
        QList<QAction*> result;
        if (!icon.contextMenu()) return result;
        for (QAction* action : icon.contextMenu()->actions())
            if (!action->isSeparator()) result.append(action);
        return result;
    }
};

TrayView::TrayView(StatusTray& tray) : _native(std::make_unique<Native>(Native{tray.icon()})) {
    EXPECT_TRUE(tray.icon().isVisible());
}

TrayView::~TrayView() = default;

void TrayView::reset() {}

QString TrayView::tooltip() {
    return _native->icon.toolTip();
}

QStringList TrayView::labels() {
    QStringList result;
    for (const QAction* action : _native->entries())
        result.append(action->text() + (action->isEnabled() ? "" : " (disabled)"));
    return result;
}

void TrayView::click(const QString& label) {
    for (QAction* action : _native->entries()) {
        if (action->text() != label) continue;
        // A disabled entry takes no click.
        if (action->isEnabled()) action->trigger();
        return;
    }
    ADD_FAILURE() << "no menu entry " << label.toStdString();
}

// The system is Wine's own: every top-level window hears the power broadcast.
struct DesktopSystem::Native {};

DesktopSystem::DesktopSystem() : _native(std::make_unique<Native>()) {}

DesktopSystem::~DesktopSystem() = default;

DesktopChannels DesktopSystem::channels() const {
    return {};
}

void DesktopSystem::sleep() {
    broadcastPower(PBT_APMSUSPEND);
}

void DesktopSystem::wake() {
    broadcastPower(PBT_APMRESUMEAUTOMATIC);
}

} // namespace vell::test
