#pragma once

#include "build_settings.h"
#include "legal_document.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vell {

namespace texts::appearance {
inline constexpr char kTitle[] = "Appearance";
inline constexpr char kSaveFailed[] = "Could not save appearance. Please try again.";
inline constexpr int kSaveFailedMs = 4000;
} // namespace texts::appearance

namespace texts::shield {
inline constexpr char kTitle[] = "VellVPN Shield";
inline constexpr char kHeadline[] = "Private by design.\nSafer by default.";
inline constexpr char kIntro[] =
    "Built-in filtering for every VellVPN connection. There is no in-app off switch.";
inline constexpr char kNotice[] =
    "Shield applies to traffic carried by VellVPN while connected. A server that cannot verify "
    "its required protection blocks forwarded traffic.";
inline constexpr char kIncluded[] = "Included protection";
inline constexpr char kAdultTitle[] = "Adult content";
inline constexpr char kAdultText[] = "Known pornography and adult-content domains";
inline constexpr char kGamblingTitle[] = "Gambling";
inline constexpr char kGamblingText[] = "Known betting and gambling domains";
inline constexpr char kMalwareTitle[] = "Malware & phishing";
inline constexpr char kMalwareText[] = "Known malicious and deceptive domains";
inline constexpr char kTorTitle[] = "Tor access restrictions";
inline constexpr char kTorText[] = "Known public Tor entry connections and listed gateways";
inline constexpr char kPrivacyHeading[] = "Your privacy stays yours";
inline constexpr char kPrivacyText[] =
    "Filtering runs on the VPN server. We do not keep DNS-query history, a list of blocked "
    "requests, or browsing activity logs. We do not decrypt your HTTPS pages or install "
    "inspection certificates.";
inline constexpr char kGamesText[] =
    "For allowed destinations, games and calls use the normal VPN tunnel. Category checks happen "
    "during DNS lookup; the service does not inspect game payloads.";
inline constexpr char kLimitsHeading[] = "Know the limits";
inline constexpr char kLimitsText[] =
    "No filter catches everything. New sites, hidden connections, and content inside otherwise "
    "allowed apps or websites can get through. Sites can also be misclassified.";
inline constexpr char kResponsibilityText[] =
    "Shield does not verify age, replace parental supervision, or guarantee safe or lawful "
    "behaviour. You remain responsible for following local laws. Tor also has legitimate uses; "
    "restricting it is a VellVPN product policy.";
inline constexpr char kMistakeHeading[] = "A website blocked by mistake?";
inline constexpr char kMistakeText[] =
    "Contact us with the domain and why it should be reviewed. You choose what to share; the app "
    "does not attach browsing history or send an automatic report. Approved corrections apply to "
    "the server policy.";
} // namespace texts::shield

namespace texts::legal {
inline constexpr char kPrivacyTitle[] = "Privacy Policy";
inline constexpr char kPrivacyAsset[] = "assets/legal/privacy_policy.md";
inline constexpr char kTermsTitle[] = "Terms of Use";
inline constexpr char kTermsAsset[] = "assets/legal/terms_of_use.md";
inline constexpr char kLoadFailed[] = "Could not load this document. Try again.";
} // namespace texts::legal

// The settings area's texts, for QML.
class SettingsTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString appearanceTitle MEMBER _appearanceTitle CONSTANT)
    Q_PROPERTY(QString appearanceSaveFailed MEMBER _appearanceSaveFailed CONSTANT)
    Q_PROPERTY(int appearanceSaveFailedMs MEMBER _appearanceSaveFailedMs CONSTANT)
    Q_PROPERTY(QString shieldTitle MEMBER _shieldTitle CONSTANT)
    Q_PROPERTY(QString shieldHeadline MEMBER _shieldHeadline CONSTANT)
    Q_PROPERTY(QString shieldIntro MEMBER _shieldIntro CONSTANT)
    Q_PROPERTY(QString shieldNotice MEMBER _shieldNotice CONSTANT)
    Q_PROPERTY(QString shieldIncluded MEMBER _shieldIncluded CONSTANT)
    // The protections, in order, as {icon, title, description}.
    Q_PROPERTY(QVariantList shieldProtections MEMBER _shieldProtections CONSTANT)
    Q_PROPERTY(QString shieldPrivacyHeading MEMBER _shieldPrivacyHeading CONSTANT)
    Q_PROPERTY(QString shieldPrivacyText MEMBER _shieldPrivacyText CONSTANT)
    Q_PROPERTY(QString shieldGamesText MEMBER _shieldGamesText CONSTANT)
    Q_PROPERTY(QString shieldLimitsHeading MEMBER _shieldLimitsHeading CONSTANT)
    Q_PROPERTY(QString shieldLimitsText MEMBER _shieldLimitsText CONSTANT)
    Q_PROPERTY(QString shieldResponsibilityText MEMBER _shieldResponsibilityText CONSTANT)
    Q_PROPERTY(QString shieldMistakeHeading MEMBER _shieldMistakeHeading CONSTANT)
    Q_PROPERTY(QString shieldMistakeText MEMBER _shieldMistakeText CONSTANT)
    Q_PROPERTY(QString legalLoadFailed MEMBER _legalLoadFailed CONSTANT)
    // The support address (a build setting) that the Shield page shows.
    Q_PROPERTY(QString supportEmail MEMBER _supportEmail CONSTANT)

public:
    using QObject::QObject;

    // A legal document's title and its asset's path.
    Q_INVOKABLE static QString legalTitle(vell::LegalDocument::Value document) {
        return legalDocumentTitle(document);
    }
    Q_INVOKABLE static QString legalAssetPath(vell::LegalDocument::Value document) {
        return legalDocumentAssetPath(document);
    }

private:
    static QString t(const char* text) { return QString::fromUtf8(text); }
    static QVariantMap protection(const char* icon, const char* title, const char* text) {
        return {{QStringLiteral("icon"), t(icon)},
                {QStringLiteral("title"), t(title)},
                {QStringLiteral("description"), t(text)}};
    }

    QString _appearanceTitle = t(texts::appearance::kTitle);
    QString _appearanceSaveFailed = t(texts::appearance::kSaveFailed);
    int _appearanceSaveFailedMs = texts::appearance::kSaveFailedMs;
    QString _shieldTitle = t(texts::shield::kTitle);
    QString _shieldHeadline = t(texts::shield::kHeadline);
    QString _shieldIntro = t(texts::shield::kIntro);
    QString _shieldNotice = t(texts::shield::kNotice);
    QString _shieldIncluded = t(texts::shield::kIncluded);
    QVariantList _shieldProtections{
        protection("outlined/visibility_off", texts::shield::kAdultTitle,
                   texts::shield::kAdultText),
        protection("outlined/block", texts::shield::kGamblingTitle, texts::shield::kGamblingText),
        protection("outlined/gpp_good", texts::shield::kMalwareTitle, texts::shield::kMalwareText),
        protection("outlined/route", texts::shield::kTorTitle, texts::shield::kTorText),
    };
    QString _shieldPrivacyHeading = t(texts::shield::kPrivacyHeading);
    QString _shieldPrivacyText = t(texts::shield::kPrivacyText);
    QString _shieldGamesText = t(texts::shield::kGamesText);
    QString _shieldLimitsHeading = t(texts::shield::kLimitsHeading);
    QString _shieldLimitsText = t(texts::shield::kLimitsText);
    QString _shieldResponsibilityText = t(texts::shield::kResponsibilityText);
    QString _shieldMistakeHeading = t(texts::shield::kMistakeHeading);
    QString _shieldMistakeText = t(texts::shield::kMistakeText);
    QString _legalLoadFailed = t(texts::legal::kLoadFailed);
    QString _supportEmail = t(build_settings::kSupportEmail);
};

} // namespace vell
