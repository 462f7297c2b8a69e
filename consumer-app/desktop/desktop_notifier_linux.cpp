/*
 * Sends desktop notifications over D-Bus to the freedesktop notification service on the channels'
 * session bus, and ignores the tray. Each call is asynchronous. The id the server returns is
 * stored and passed as the replaces id of the next call, so a new notice takes the place of the
 * previous one. A disconnected bus or a failed call shows nothing and raises nothing.
 */
#include "desktop_notifier.h"

#include "desktop_texts.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace vell {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The server's default display time.
constexpr int kDefaultTimeout = -1;

} // namespace

struct DesktopNotifier::Native {
    QDBusConnection bus;
    // Zero asks the server for a new notice; after a successful call it holds the id the server
    // returned.
    uint lastId = 0;
};

DesktopNotifier::DesktopNotifier(const DesktopChannels& channels, QSystemTrayIcon*, QObject* parent)
    : QObject(parent), _native(std::make_unique<Native>(Native{channels.sessionBus})) {}

DesktopNotifier::~DesktopNotifier() = default;

void DesktopNotifier::notify(const QString& title, const QString& body) {
    if (!_native->bus.isConnected()) return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // Servers may read the body as markup; the status message comes from outside.
    call << QString::fromUtf8(desktop_texts::kNotificationApp) << _native->lastId << QString()
         << title << body.toHtmlEscaped() << QStringList() << QVariantMap() << kDefaultTimeout;
    // The watcher is parented to the notifier and deletes itself once the reply arrives.
    auto* watcher = new QDBusPendingCallWatcher(_native->bus.asyncCall(call), this);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this,
                     [this](QDBusPendingCallWatcher* answered) {
                         const QDBusPendingReply<uint> reply = *answered;
                         // A failed reply leaves lastId unchanged, so the next notice still
                         // replaces the last one that was shown.
                         if (reply.isValid()) _native->lastId = reply.value();
                         answered->deleteLater();
                     });
}

} // namespace vell
