#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vell {

namespace privacy_texts {
inline constexpr char kTitle[] = "Before you connect";
inline constexpr char kIntro[] = "Please read how VellVPN handles your data. You can decline and "
                                 "explore the app without connecting.";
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
inline constexpr char kProtectionLimits[] =
    "Filters can miss sites or make mistakes. They do not verify age or guarantee safe or lawful "
    "behaviour. Content within allowed apps and websites, new sites and hidden connections can "
    "get through. You remain responsible for local laws. You can choose not to use the VPN.";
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
inline constexpr char kAgree[] = "Agree & continue";
inline constexpr char kDone[] = "Done";
inline constexpr char kNotNow[] = "Not now";
inline constexpr char kScreenTitle[] = "Privacy & VPN use";
// Who asks for the permission to change the network differs per platform (privacy_texts_*.cpp).
extern const char kPermissionNote[];
} // namespace privacy_texts

// The disclosure's texts, for QML.
class PrivacyTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString intro READ intro CONSTANT)
    Q_PROPERTY(QString accessHeading READ accessHeading CONSTANT)
    Q_PROPERTY(QString access READ access CONSTANT)
    Q_PROPERTY(QString protectionHeading READ protectionHeading CONSTANT)
    Q_PROPERTY(QString protection READ protection CONSTANT)
    Q_PROPERTY(QString protectionLimits READ protectionLimits CONSTANT)
    Q_PROPERTY(QString shieldLink READ shieldLink CONSTANT)
    Q_PROPERTY(QString keepHeading READ keepHeading CONSTANT)
    Q_PROPERTY(QString keep READ keep CONSTANT)
    Q_PROPERTY(QString choicesHeading READ choicesHeading CONSTANT)
    Q_PROPERTY(QString choices READ choices CONSTANT)
    Q_PROPERTY(QString limitsHeading READ limitsHeading CONSTANT)
    Q_PROPERTY(QString limits READ limits CONSTANT)
    Q_PROPERTY(QString privacyPolicyLink READ privacyPolicyLink CONSTANT)
    Q_PROPERTY(QString termsLink READ termsLink CONSTANT)
    Q_PROPERTY(QString agree READ agree CONSTANT)
    Q_PROPERTY(QString done READ done CONSTANT)
    Q_PROPERTY(QString notNow READ notNow CONSTANT)
    Q_PROPERTY(QString screenTitle READ screenTitle CONSTANT)
    Q_PROPERTY(QString permissionNote READ permissionNote CONSTANT)

public:
    using QObject::QObject;

    static QString title() { return QString::fromUtf8(privacy_texts::kTitle); }
    static QString intro() { return QString::fromUtf8(privacy_texts::kIntro); }
    static QString accessHeading() { return QString::fromUtf8(privacy_texts::kAccessHeading); }
    static QString access() { return QString::fromUtf8(privacy_texts::kAccess); }
    static QString protectionHeading() {
        return QString::fromUtf8(privacy_texts::kProtectionHeading);
    }
    static QString protection() { return QString::fromUtf8(privacy_texts::kProtection); }
    static QString protectionLimits() {
        return QString::fromUtf8(privacy_texts::kProtectionLimits);
    }
    static QString shieldLink() { return QString::fromUtf8(privacy_texts::kShieldLink); }
    static QString keepHeading() { return QString::fromUtf8(privacy_texts::kKeepHeading); }
    static QString keep() { return QString::fromUtf8(privacy_texts::kKeep); }
    static QString choicesHeading() { return QString::fromUtf8(privacy_texts::kChoicesHeading); }
    static QString choices() { return QString::fromUtf8(privacy_texts::kChoices); }
    static QString limitsHeading() { return QString::fromUtf8(privacy_texts::kLimitsHeading); }
    static QString limits() { return QString::fromUtf8(privacy_texts::kLimits); }
    static QString privacyPolicyLink() {
        return QString::fromUtf8(privacy_texts::kPrivacyPolicyLink);
    }
    static QString termsLink() { return QString::fromUtf8(privacy_texts::kTermsLink); }
    static QString agree() { return QString::fromUtf8(privacy_texts::kAgree); }
    static QString done() { return QString::fromUtf8(privacy_texts::kDone); }
    static QString notNow() { return QString::fromUtf8(privacy_texts::kNotNow); }
    static QString screenTitle() { return QString::fromUtf8(privacy_texts::kScreenTitle); }
    static QString permissionNote() { return QString::fromUtf8(privacy_texts::kPermissionNote); }
};

} // namespace vell
