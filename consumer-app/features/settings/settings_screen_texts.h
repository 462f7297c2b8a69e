/*
 * Holds the settings screen's wording as inline constexpr UTF-8 strings: tile titles and
 * subtitles, the connection help sheet, and the repair and delete confirmation dialogs.
 * SettingsScreenTexts maps each constant to a QML property, mostly under the same name, so
 * constants and properties change together. kVpnSettings alone is extern, because each platform
 * names its system page differently; each platform source defines it once. The failure message and
 * the deletion notice take their display times from settings_limits.
 */
#pragma once

namespace vell {

namespace settings_texts {
inline constexpr char kTitle[] = "Settings";
inline constexpr char kDisplay[] = "Display";
inline constexpr char kAppearance[] = "Appearance";
inline constexpr char kConnection[] = "Connection";
inline constexpr char kPersona[] = "Starting location";
inline constexpr char kNoPersona[] = "Everyday browsing";
// The system settings tile's title: the platform's own name for the page (platform files).
extern const char kVpnSettings[];
inline constexpr char kVpnSettingsSubtitle[] = "Manage the connection in system settings.";
// Exposed together with vpnSettingsFailedMs, which is 4000 ms in settings_limits.
inline constexpr char kVpnSettingsFailed[] = "Could not open the system network settings.";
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

// Help sheet: kHelpDesktop and kHelpSystemVpn are alternative bodies under kHelpTitle, each
// exposed as its own property.
inline constexpr char kHelpTitle[] = "While connected";
inline constexpr char kHelpDesktop[] =
    "Minimizing VellVPN keeps the connection running. Closing the app disconnects it and restores "
    "network settings. Sleep or network changes can interrupt the VPN. Always-on and a kill "
    "switch are not available.";
inline constexpr char kHelpSystemVpn[] =
    "The system VPN can continue when you leave the app. Network changes, a restart or system "
    "restrictions may interrupt it. Always-on and a kill switch are not available.";
// Defined separately from privacy_texts::kDone in its own namespace, so the two labels can change
// independently.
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

} // namespace vell
