#pragma once

#include "desktop_channels.h"

#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

#include <memory>

namespace vell {

// Shows a desktop notification. Fire and forget: with nowhere to show it, nothing is shown and
// nothing fails. On Linux through the freedesktop notification service on the channels' session
// bus, each notice replacing the app's previous one, so they do not pile up (the tray is not
// needed). On Windows as the message of the tray's icon, which the system shows as a toast; no
// tray, no notices.
class DesktopNotifier : public QObject {
    Q_OBJECT

public:
    explicit DesktopNotifier(const DesktopChannels& channels = {}, QSystemTrayIcon* tray = nullptr,
                             QObject* parent = nullptr);
    ~DesktopNotifier() override;

    void notify(const QString& title, const QString& body);

private:
    struct Native;
    std::unique_ptr<Native> _native;
};

} // namespace vell
