/*
 * Holds the privacy disclosure's wording as compile-time UTF-8 strings: a title, an introduction,
 * headed sections, link labels and button labels. They are inline constexpr, so every includer
 * shares one definition without needing a source file. Only kPermissionNote is an extern
 * declaration, defined once per platform source, so each build must link exactly one of those
 * definitions. PrivacyTexts exposes each string as a QML property under its own name, so a renamed
 * or removed constant here means changing that class too.
 */
#pragma once

namespace vell {

namespace privacy_texts {
inline constexpr char kTitle[] = "Before you connect";
// Adjacent literals are joined by the compiler into one string, so each piece must end with the
// space that separates it from the next. The texts carry no markup or line breaks.
inline constexpr char kIntro[] = "Please read how VellVPN handles your data. You can decline and "
                                 "explore the app without connecting.";
// Sections follow a heading constant and then its body constant.
inline constexpr char kAccessHeading[] = "VPN access";
inline constexpr char kAccess[] =
    "VellVPN uses the system VPN service to route device traffic through an encrypted WireGuard "
    "tunnel. Talvenor operates the selected VPN server. The server processes your source IP "
    "address, connection information and traffic to deliver the service. The operator can "
    "observe traffic leaving the server; a VPN does not provide complete anonymity.";
inline constexpr char kProtectionHeading[] = "Required protection";
inline constexpr char kProtection[] =
    "Every VellVPN connection includes Shield filtering for known adult-content, gambling, "
    "malware and phishing domains, plus restrictions on known public Tor access points. It "
    "cannot be turned off in the app. Filtering is processed on the VPN server without keeping "
    "DNS-query or blocked-request history. We do not decrypt HTTPS pages.";
// A second body under kProtectionHeading; it has no heading constant of its own.
inline constexpr char kProtectionLimits[] =
    "Filters can miss sites or make mistakes. They do not verify age or guarantee safe or lawful "
    "behaviour. Content within allowed apps and websites, new sites and hidden connections can "
    "get through. You remain responsible for local laws. You can choose not to use the VPN.";
// A link label rather than body text, like kPrivacyPolicyLink and kTermsLink.
inline constexpr char kShieldLink[] = "How VellVPN Shield works";
inline constexpr char kKeepHeading[] = "What we keep";
inline constexpr char kKeep[] =
    "We do not record browsing history, visited websites, destination addresses, DNS queries or "
    "traffic contents. We keep a random installation ID, hashed session credentials, public VPN "
    "key, assigned tunnel address, selected server and administrative event times to authorize "
    "connections and remove expired access. Your private key stays on your device. Keys and "
    "session credentials use protected system storage.";
inline constexpr char kChoicesHeading[] = "Your choices";
inline constexpr char kChoices[] =
    "We do not sell VPN data, use it for advertising or profiling, or disclose it to third "
    "parties for their use. There are no advertising or analytics SDKs. You can disconnect "
    "anytime and withdraw consent using Delete installation data in Settings. Records are "
    "removed after server disconnect cleanup; a hashed deletion receipt is kept for up to seven "
    "days to confirm retries, without the installation identity after cleanup; administrative "
    "security events expire after seven days. Hosting and DNS infrastructure process traffic "
    "needed to provide the connection.";
inline constexpr char kLimitsHeading[] = "Connection limits";
inline constexpr char kLimits[] =
    "This preview has no always-on or kill switch. Traffic can use your normal connection when "
    "the VPN stops. IPv6 is captured by the tunnel and blocked at the server; IPv6-only services "
    "will not work. Device and network testing is required before a public VPN release.";
inline constexpr char kPrivacyPolicyLink[] = "Read Privacy Policy";
inline constexpr char kTermsLink[] = "Read Terms of Use";
// The button labels kAgree, kDone and kNotNow are separate properties, so the page chooses which
// of them it shows.
inline constexpr char kAgree[] = "Agree & continue";
inline constexpr char kDone[] = "Done";
inline constexpr char kNotNow[] = "Not now";
// A title distinct from kTitle; each is exposed to QML separately.
inline constexpr char kScreenTitle[] = "Privacy & VPN use";
// Who asks for the permission to change the network differs per platform (privacy_texts_*.cpp).
extern const char kPermissionNote[];
} // namespace privacy_texts

} // namespace vell
