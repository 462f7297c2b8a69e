#include "desktop_notifier.h"

namespace vell {

// The system shows the message as plain text and cuts it to its own limits.
struct DesktopNotifier::Native {
    QSystemTrayIcon* tray = nullptr;
};

DesktopNotifier::DesktopNotifier(const DesktopChannels&, QSystemTrayIcon* tray, QObject* parent)
    : QObject(parent), _native(std::make_unique<Native>(Native{tray})) {}

DesktopNotifier::~DesktopNotifier() = default;

void DesktopNotifier::notify(const QString& title, const QString& body) {
    if (_native->tray) _native->tray->showMessage(title, body, QSystemTrayIcon::Information);
}

} // namespace vell
