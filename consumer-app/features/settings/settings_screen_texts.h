#pragma once

#include "qml_constant.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vell {

namespace settings_texts {
inline constexpr char kTitle[] = "Settings";
inline constexpr char kDisplay[] = "Display";
inline constexpr char kAppearance[] = "Appearance";
inline constexpr char kConnection[] = "Connection";
inline constexpr char kStartingLocation[] = "Starting location";
inline constexpr char kNoPersona[] = "Everyday browsing";
// The system settings tile's title: the platform's own name for the page (platform files).
extern const char kVpnSettings[];
inline constexpr char kVpnSettingsSubtitle[] = "Manage the connection in system settings.";
inline constexpr char kVpnSettingsFailed[] = "Could not open the system network settings.";
inline constexpr int kVpnSettingsFailedMs = 4000;
inline constexpr char kConnectionHelp[] = "Connection help";
inline constexpr char kRepair[] = "Repair connection access";
inline constexpr char kRepairSubtitle[] =
    "Renew access if your session has expired or was revoked.";
inline constexpr char kSecurity[] = "Security";
inline constexpr char kShield[] = "VellVPN Shield";
inline constexpr char kShieldSubtitle[] = "Required for every connection";
inline constexpr char kPrivacy[] = "Privacy";
inline constexpr char kDataUse[] = "How the VPN uses data";
inline constexpr char kPrivacyPolicy[] = "Privacy Policy";
inline constexpr char kTermsOfUse[] = "Terms of Use";
inline constexpr char kDelete[] = "Delete installation data";
inline constexpr char kDeleteSubtitle[] = "Disconnect, delete saved access and withdraw consent.";
inline constexpr char kAbout[] = "About";
inline constexpr char kSupport[] = "Support";
inline constexpr char kLicenses[] = "Open-source licenses";
inline constexpr char kMaker[] = "Talvenor";
// How long the text that a deletion returns stays shown.
inline constexpr int kDeletedMs = 6000;

inline constexpr char kHelpTitle[] = "While connected";
inline constexpr char kHelpDesktop[] =
    "Minimizing VellVPN keeps the connection running. Closing the app disconnects it and restores "
    "network settings. Sleep or network changes can interrupt the VPN. Always-on and a kill "
    "switch are not available.";
inline constexpr char kHelpSystemVpn[] =
    "The system VPN can continue when you leave the app. Network changes, a restart or system "
    "restrictions may interrupt it. Always-on and a kill switch are not available.";
inline constexpr char kDone[] = "Done";

inline constexpr char kRepairTitle[] = "Renew connection access?";
inline constexpr char kRepairText[] =
    "This disconnects the VPN, resets this device\u2019s connection credentials and creates a new "
    "key. Previous access is revoked when the server is reachable. Your location preference stays "
    "saved.";
inline constexpr char kRepairConfirm[] = "Renew access";

inline constexpr char kDeleteTitle[] = "Delete installation data?";
inline constexpr char kDeleteText[] =
    "This stops the VPN, requests deletion of this installation on the server, and removes saved "
    "access and preferences on this device. Server cleanup may need to finish before all records "
    "are removed. If the server cannot be reached, your access is kept so you can retry.";
inline constexpr char kDeleteConfirm[] = "Delete data";
inline constexpr char kCancel[] = "Cancel";
} // namespace settings_texts

// The settings screen's texts, for QML.
class SettingsScreenTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    VELL_QML_TEXT(title, settings_texts::kTitle)
    VELL_QML_TEXT(display, settings_texts::kDisplay)
    VELL_QML_TEXT(appearance, settings_texts::kAppearance)
    VELL_QML_TEXT(connection, settings_texts::kConnection)
    VELL_QML_TEXT(startingLocation, settings_texts::kStartingLocation)
    VELL_QML_TEXT(noPersona, settings_texts::kNoPersona)
    VELL_QML_TEXT(vpnSettings, settings_texts::kVpnSettings)
    VELL_QML_TEXT(vpnSettingsSubtitle, settings_texts::kVpnSettingsSubtitle)
    VELL_QML_TEXT(vpnSettingsFailed, settings_texts::kVpnSettingsFailed)
    VELL_QML_TEXT(connectionHelp, settings_texts::kConnectionHelp)
    VELL_QML_TEXT(repair, settings_texts::kRepair)
    VELL_QML_TEXT(repairSubtitle, settings_texts::kRepairSubtitle)
    VELL_QML_TEXT(security, settings_texts::kSecurity)
    VELL_QML_TEXT(shield, settings_texts::kShield)
    VELL_QML_TEXT(shieldSubtitle, settings_texts::kShieldSubtitle)
    VELL_QML_TEXT(privacy, settings_texts::kPrivacy)
    VELL_QML_TEXT(dataUse, settings_texts::kDataUse)
    VELL_QML_TEXT(privacyPolicy, settings_texts::kPrivacyPolicy)
    VELL_QML_TEXT(termsOfUse, settings_texts::kTermsOfUse)
    VELL_QML_TEXT(deleteData, settings_texts::kDelete)
    VELL_QML_TEXT(deleteSubtitle, settings_texts::kDeleteSubtitle)
    VELL_QML_TEXT(about, settings_texts::kAbout)
    VELL_QML_TEXT(support, settings_texts::kSupport)
    VELL_QML_TEXT(licenses, settings_texts::kLicenses)
    VELL_QML_TEXT(maker, settings_texts::kMaker)
    VELL_QML_TEXT(helpTitle, settings_texts::kHelpTitle)
    VELL_QML_TEXT(helpDesktop, settings_texts::kHelpDesktop)
    VELL_QML_TEXT(helpSystemVpn, settings_texts::kHelpSystemVpn)
    VELL_QML_TEXT(done, settings_texts::kDone)
    VELL_QML_TEXT(repairTitle, settings_texts::kRepairTitle)
    VELL_QML_TEXT(repairText, settings_texts::kRepairText)
    VELL_QML_TEXT(repairConfirm, settings_texts::kRepairConfirm)
    VELL_QML_TEXT(deleteTitle, settings_texts::kDeleteTitle)
    VELL_QML_TEXT(deleteText, settings_texts::kDeleteText)
    VELL_QML_TEXT(deleteConfirm, settings_texts::kDeleteConfirm)
    VELL_QML_TEXT(cancel, settings_texts::kCancel)
    VELL_QML_NUMBER(vpnSettingsFailedMs, settings_texts::kVpnSettingsFailedMs)
    VELL_QML_NUMBER(deletedMs, settings_texts::kDeletedMs)

public:
    using QObject::QObject;
};

} // namespace vell
