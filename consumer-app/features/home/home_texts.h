/*
 * Holds the home screen's English texts as constants and offers them to QML through HomeTexts, a
 * singleton in which each VELL_QML_TEXT line pairs a name with one constant. The status headlines
 * are not among those names; QML gets them only through headline, which picks one from a phase and
 * whether there is a handshake.
 */
#pragma once

#include "connection_state.h"
#include "qml_constant.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vell {

namespace texts::home {
inline constexpr char kAppearance[] = "Appearance";
inline constexpr char kTagline[] = "Private by design. Safer by default.";
inline constexpr char kStatusCaption[] = "VPN status";
// kConnected and kCheckingConnection both serve the Connected phase; headline chooses between them
// by whether there is a handshake.
inline constexpr char kConnected[] = "Connected";
inline constexpr char kCheckingConnection[] = "Checking connection";
// The headline while the phase is AwaitingPermission.
inline constexpr char kAllowAccess[] = "Allow VPN access";
inline constexpr char kConnecting[] = "Connecting";
// The headline for the Switching phase.
inline constexpr char kSwitching[] = "Changing location";
inline constexpr char kDisconnecting[] = "Disconnecting";
// The headline for the Error phase.
inline constexpr char kUnavailable[] = "Connection unavailable";
// The headline for Disconnected and for any phase value headline does not list.
inline constexpr char kNotConnected[] = "Not connected";
inline constexpr char kActive[] = "Your WireGuard connection is active.";
inline constexpr char kPleaseWait[] = "Please wait while we set up your connection.";
// Points the user to the main button, whose label then is kConnect.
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
// kCancelConnection, kDisconnect and kConnect are the main button's labels, read through their
// VELL_QML_TEXT names; headline uses none of them.
inline constexpr char kDisconnect[] = "Disconnect";
inline constexpr char kConnect[] = "Connect";
} // namespace texts::home

// The home screen's and the main button's texts, for QML.
class HomeTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    VELL_QML_TEXT(appearance, texts::home::kAppearance)
    VELL_QML_TEXT(tagline, texts::home::kTagline)
    VELL_QML_TEXT(statusCaption, texts::home::kStatusCaption)
    VELL_QML_TEXT(active, texts::home::kActive)
    VELL_QML_TEXT(pleaseWait, texts::home::kPleaseWait)
    VELL_QML_TEXT(chooseThenConnect, texts::home::kChooseThenConnect)
    VELL_QML_TEXT(locationTitle, texts::home::kLocationTitle)
    VELL_QML_TEXT(change, texts::home::kChange)
    VELL_QML_TEXT(chooseLocation, texts::home::kChooseLocation)
    VELL_QML_TEXT(noLocation, texts::home::kNoLocation)
    VELL_QML_TEXT(refreshLocations, texts::home::kRefreshLocations)
    VELL_QML_TEXT(shieldTitle, texts::home::kShieldTitle)
    VELL_QML_TEXT(shieldSubtitle, texts::home::kShieldSubtitle)
    VELL_QML_TEXT(footer, texts::home::kFooter)
    VELL_QML_TEXT(cancelConnection, texts::home::kCancelConnection)
    VELL_QML_TEXT(disconnect, texts::home::kDisconnect)
    VELL_QML_TEXT(connect, texts::home::kConnect)

public:
    using QObject::QObject;

    // The status headline for a phase; connected counts only with a handshake time.
    Q_INVOKABLE static QString headline(vell::ConnectionState::Phase phase, bool hasHandshake);

private:
    // The constants are UTF-8 byte strings, converted anew on each call.
    static QString t(const char* text) { return QString::fromUtf8(text); }
};

} // namespace vell
