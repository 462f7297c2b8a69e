#pragma once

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
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString display READ display CONSTANT)
    Q_PROPERTY(QString appearance READ appearance CONSTANT)
    Q_PROPERTY(QString connection READ connection CONSTANT)
    Q_PROPERTY(QString startingLocation READ startingLocation CONSTANT)
    Q_PROPERTY(QString noPersona READ noPersona CONSTANT)
    Q_PROPERTY(QString vpnSettings READ vpnSettings CONSTANT)
    Q_PROPERTY(QString vpnSettingsSubtitle READ vpnSettingsSubtitle CONSTANT)
    Q_PROPERTY(QString vpnSettingsFailed READ vpnSettingsFailed CONSTANT)
    Q_PROPERTY(QString connectionHelp READ connectionHelp CONSTANT)
    Q_PROPERTY(QString repair READ repair CONSTANT)
    Q_PROPERTY(QString repairSubtitle READ repairSubtitle CONSTANT)
    Q_PROPERTY(QString security READ security CONSTANT)
    Q_PROPERTY(QString shield READ shield CONSTANT)
    Q_PROPERTY(QString shieldSubtitle READ shieldSubtitle CONSTANT)
    Q_PROPERTY(QString privacy READ privacy CONSTANT)
    Q_PROPERTY(QString dataUse READ dataUse CONSTANT)
    Q_PROPERTY(QString privacyPolicy READ privacyPolicy CONSTANT)
    Q_PROPERTY(QString termsOfUse READ termsOfUse CONSTANT)
    Q_PROPERTY(QString deleteData READ deleteData CONSTANT)
    Q_PROPERTY(QString deleteSubtitle READ deleteSubtitle CONSTANT)
    Q_PROPERTY(QString about READ about CONSTANT)
    Q_PROPERTY(QString support READ support CONSTANT)
    Q_PROPERTY(QString licenses READ licenses CONSTANT)
    Q_PROPERTY(QString maker READ maker CONSTANT)
    Q_PROPERTY(QString helpTitle READ helpTitle CONSTANT)
    Q_PROPERTY(QString helpDesktop READ helpDesktop CONSTANT)
    Q_PROPERTY(QString helpSystemVpn READ helpSystemVpn CONSTANT)
    Q_PROPERTY(QString done READ done CONSTANT)
    Q_PROPERTY(QString repairTitle READ repairTitle CONSTANT)
    Q_PROPERTY(QString repairText READ repairText CONSTANT)
    Q_PROPERTY(QString repairConfirm READ repairConfirm CONSTANT)
    Q_PROPERTY(QString deleteTitle READ deleteTitle CONSTANT)
    Q_PROPERTY(QString deleteText READ deleteText CONSTANT)
    Q_PROPERTY(QString deleteConfirm READ deleteConfirm CONSTANT)
    Q_PROPERTY(QString cancel READ cancel CONSTANT)
    Q_PROPERTY(int vpnSettingsFailedMs READ vpnSettingsFailedMs CONSTANT)
    Q_PROPERTY(int deletedMs READ deletedMs CONSTANT)

public:
    using QObject::QObject;

    static QString title() { return QString::fromUtf8(settings_texts::kTitle); }
    static QString display() { return QString::fromUtf8(settings_texts::kDisplay); }
    static QString appearance() { return QString::fromUtf8(settings_texts::kAppearance); }
    static QString connection() { return QString::fromUtf8(settings_texts::kConnection); }
    static QString startingLocation() {
        return QString::fromUtf8(settings_texts::kStartingLocation);
    }
    static QString noPersona() { return QString::fromUtf8(settings_texts::kNoPersona); }
    static QString vpnSettings() { return QString::fromUtf8(settings_texts::kVpnSettings); }
    static QString vpnSettingsSubtitle() {
        return QString::fromUtf8(settings_texts::kVpnSettingsSubtitle);
    }
    static QString vpnSettingsFailed() {
        return QString::fromUtf8(settings_texts::kVpnSettingsFailed);
    }
    static QString connectionHelp() { return QString::fromUtf8(settings_texts::kConnectionHelp); }
    static QString repair() { return QString::fromUtf8(settings_texts::kRepair); }
    static QString repairSubtitle() { return QString::fromUtf8(settings_texts::kRepairSubtitle); }
    static QString security() { return QString::fromUtf8(settings_texts::kSecurity); }
    static QString shield() { return QString::fromUtf8(settings_texts::kShield); }
    static QString shieldSubtitle() { return QString::fromUtf8(settings_texts::kShieldSubtitle); }
    static QString privacy() { return QString::fromUtf8(settings_texts::kPrivacy); }
    static QString dataUse() { return QString::fromUtf8(settings_texts::kDataUse); }
    static QString privacyPolicy() { return QString::fromUtf8(settings_texts::kPrivacyPolicy); }
    static QString termsOfUse() { return QString::fromUtf8(settings_texts::kTermsOfUse); }
    static QString deleteData() { return QString::fromUtf8(settings_texts::kDelete); }
    static QString deleteSubtitle() { return QString::fromUtf8(settings_texts::kDeleteSubtitle); }
    static QString about() { return QString::fromUtf8(settings_texts::kAbout); }
    static QString support() { return QString::fromUtf8(settings_texts::kSupport); }
    static QString licenses() { return QString::fromUtf8(settings_texts::kLicenses); }
    static QString maker() { return QString::fromUtf8(settings_texts::kMaker); }
    static QString helpTitle() { return QString::fromUtf8(settings_texts::kHelpTitle); }
    static QString helpDesktop() { return QString::fromUtf8(settings_texts::kHelpDesktop); }
    static QString helpSystemVpn() { return QString::fromUtf8(settings_texts::kHelpSystemVpn); }
    static QString done() { return QString::fromUtf8(settings_texts::kDone); }
    static QString repairTitle() { return QString::fromUtf8(settings_texts::kRepairTitle); }
    static QString repairText() { return QString::fromUtf8(settings_texts::kRepairText); }
    static QString repairConfirm() { return QString::fromUtf8(settings_texts::kRepairConfirm); }
    static QString deleteTitle() { return QString::fromUtf8(settings_texts::kDeleteTitle); }
    static QString deleteText() { return QString::fromUtf8(settings_texts::kDeleteText); }
    static QString deleteConfirm() { return QString::fromUtf8(settings_texts::kDeleteConfirm); }
    static QString cancel() { return QString::fromUtf8(settings_texts::kCancel); }
    static int vpnSettingsFailedMs() { return settings_texts::kVpnSettingsFailedMs; }
    static int deletedMs() { return settings_texts::kDeletedMs; }
};

} // namespace vell
