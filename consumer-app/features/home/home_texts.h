#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vell {

namespace texts::home {
inline constexpr char kAppearance[] = "Appearance";
inline constexpr char kTagline[] = "Private by design. Safer by default.";
inline constexpr char kStatusCaption[] = "VPN status";
inline constexpr char kConnected[] = "Connected";
inline constexpr char kCheckingConnection[] = "Checking connection";
inline constexpr char kAllowAccess[] = "Allow VPN access";
inline constexpr char kConnecting[] = "Connecting";
inline constexpr char kSwitching[] = "Changing location";
inline constexpr char kDisconnecting[] = "Disconnecting";
inline constexpr char kUnavailable[] = "Connection unavailable";
inline constexpr char kNotConnected[] = "Not connected";
inline constexpr char kActive[] = "Your WireGuard connection is active.";
inline constexpr char kPleaseWait[] = "Please wait while we set up your connection.";
inline constexpr char kChooseThenConnect[] = "Choose a location below, then tap Connect.";
inline constexpr char kLocationTitle[] = "VPN location";
inline constexpr char kChange[] = "Change";
inline constexpr char kChooseLocation[] = "Choose a location";
inline constexpr char kNoLocation[] = "No location selected";
inline constexpr char kRefreshLocations[] = "Refresh locations";
inline constexpr char kShieldTitle[] = "VellVPN Shield";
inline constexpr char kShieldSubtitle[] = "Required for every connection";
inline constexpr char kFooter[] = "WireGuard encryption. No browsing or VPN traffic logs.";
// The main button.
inline constexpr char kCancelConnection[] = "Cancel connection";
inline constexpr char kDisconnect[] = "Disconnect";
inline constexpr char kConnect[] = "Connect";
} // namespace texts::home

// The home screen's and the main button's texts, for QML.
class HomeTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString appearance MEMBER _appearance CONSTANT)
    Q_PROPERTY(QString tagline MEMBER _tagline CONSTANT)
    Q_PROPERTY(QString statusCaption MEMBER _statusCaption CONSTANT)
    Q_PROPERTY(QString active MEMBER _active CONSTANT)
    Q_PROPERTY(QString pleaseWait MEMBER _pleaseWait CONSTANT)
    Q_PROPERTY(QString chooseThenConnect MEMBER _chooseThenConnect CONSTANT)
    Q_PROPERTY(QString locationTitle MEMBER _locationTitle CONSTANT)
    Q_PROPERTY(QString change MEMBER _change CONSTANT)
    Q_PROPERTY(QString chooseLocation MEMBER _chooseLocation CONSTANT)
    Q_PROPERTY(QString noLocation MEMBER _noLocation CONSTANT)
    Q_PROPERTY(QString refreshLocations MEMBER _refreshLocations CONSTANT)
    Q_PROPERTY(QString shieldTitle MEMBER _shieldTitle CONSTANT)
    Q_PROPERTY(QString shieldSubtitle MEMBER _shieldSubtitle CONSTANT)
    Q_PROPERTY(QString footer MEMBER _footer CONSTANT)
    Q_PROPERTY(QString cancelConnection MEMBER _cancelConnection CONSTANT)
    Q_PROPERTY(QString disconnect MEMBER _disconnect CONSTANT)
    Q_PROPERTY(QString connect MEMBER _connect CONSTANT)

public:
    using QObject::QObject;

    // The status headline for a phase name; connected counts only with a handshake time.
    Q_INVOKABLE static QString headline(const QString& phase, bool hasHandshake);

private:
    static QString t(const char* text) { return QString::fromUtf8(text); }

    QString _appearance = t(texts::home::kAppearance);
    QString _tagline = t(texts::home::kTagline);
    QString _statusCaption = t(texts::home::kStatusCaption);
    QString _active = t(texts::home::kActive);
    QString _pleaseWait = t(texts::home::kPleaseWait);
    QString _chooseThenConnect = t(texts::home::kChooseThenConnect);
    QString _locationTitle = t(texts::home::kLocationTitle);
    QString _change = t(texts::home::kChange);
    QString _chooseLocation = t(texts::home::kChooseLocation);
    QString _noLocation = t(texts::home::kNoLocation);
    QString _refreshLocations = t(texts::home::kRefreshLocations);
    QString _shieldTitle = t(texts::home::kShieldTitle);
    QString _shieldSubtitle = t(texts::home::kShieldSubtitle);
    QString _footer = t(texts::home::kFooter);
    QString _cancelConnection = t(texts::home::kCancelConnection);
    QString _disconnect = t(texts::home::kDisconnect);
    QString _connect = t(texts::home::kConnect);
};

} // namespace vell
