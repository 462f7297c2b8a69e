#include "system_color_scheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <functional>

namespace vell {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kColorSchemeKey = QStringLiteral("color-scheme");
// The portal's values: 0 no preference, 1 prefer dark, 2 prefer light.
constexpr uint kPreferDark = 1;

// Read answers a variant inside a variant; the change signal carries one level. Anything that
// is not an unsigned number leaves the appearance light.
bool prefersDark(QVariant value) {
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value.userType() == QMetaType::UInt && value.toUInt() == kPreferDark;
}

// Takes the first read's answer and then every change; a read that answers after a change
// is older than it and is dropped. QtDBus delivers signals only to named slots.
class PortalListener : public QObject {
    Q_OBJECT

public:
    PortalListener(QObject* parent, std::function<void(bool)> apply)
        : QObject(parent), _apply(std::move(apply)) {}

public slots:
    void readAnswered(const QDBusMessage& reply) {
        if (!_changed && !reply.arguments().isEmpty())
            _apply(prefersDark(reply.arguments().constFirst()));
    }
    void readFailed() {}

    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
        if (group != kAppearanceNamespace || key != kColorSchemeKey) return;
        _changed = true;
        _apply(prefersDark(value.variant()));
    }

private:
    std::function<void(bool)> _apply;
    bool _changed = false;
};

} // namespace

SystemColorScheme::SystemColorScheme(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    auto* listener = new PortalListener(this, [this](bool dark) { _setDark(dark); });
    // QtDBus matches the slot's parameters by registered type; until something has used
    // QDBusVariant in this process, the connection would silently fail.
    qRegisterMetaType<QDBusVariant>();
    bus.connect(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"),
                listener, SLOT(settingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(kPortalService, kPortalPath,
                                                       kSettingsInterface, QStringLiteral("Read"));
    read << kAppearanceNamespace << kColorSchemeKey;
    // Asynchronous, so a slow or absent portal never holds up the first frame; a failed read
    // leaves the appearance light.
    bus.callWithCallback(read, listener, SLOT(readAnswered(QDBusMessage)), SLOT(readFailed()));
}

} // namespace vell

#include "system_color_scheme_linux.moc"
