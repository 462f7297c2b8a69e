#pragma once

#include "desktop_channels.h"

#include <QObject>
#include <QString>

namespace vell {

// Shows a desktop notification through the freedesktop notification service on the channels'
// session bus. Fire and forget: with no service, nothing is shown and
// nothing fails. Each notice replaces the app's previous one, so they do not pile up.
class DesktopNotifier : public QObject {
    Q_OBJECT

public:
    explicit DesktopNotifier(const DesktopChannels& channels = {}, QObject* parent = nullptr);

    void notify(const QString& title, const QString& body);

private:
    QDBusConnection _bus;
    uint _lastId = 0;
};

} // namespace vell
