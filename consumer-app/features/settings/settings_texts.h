/*
 * Holds the wording of the settings area's secondary pages (appearance, shield and legal
 * documents) in namespaces, plus the SettingsTexts singleton that offers it to QML. Most strings
 * become plain text properties. The four shield protections are instead built once per instance
 * into a list of maps, so QML can repeat one card per entry in a fixed order. Legal titles and
 * asset paths reach QML through static invokables that forward to legalDocumentTitle and
 * legalDocumentAssetPath, keyed by LegalDocument::Value. The appearance message's display time
 * comes from settings_limits.
 */
#pragma once

#include "qml_constant.h"

#include "build_settings.h"
#include "legal_document.h"
#include "settings_limits.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vell {

namespace texts::appearance {
inline constexpr char kTitle[] = "Appearance";
// Exposed together with appearanceSaveFailedMs, which is 4000 ms in settings_limits.
inline constexpr char kSaveFailed[] = "Could not save appearance. Please try again.";
} // namespace texts::appearance

namespace texts::shield {
inline constexpr char kTitle[] = "VellVPN Shield";
// The embedded \n splits the headline into two lines wherever the text is shown with its newlines
// kept.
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
// Module-relative like the other assets; with the prefix that assetPath() adds it becomes
// ":/VellVPN/assets/legal/privacy_policy.md".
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
    VELL_QML_TEXT(appearanceTitle, texts::appearance::kTitle)
    VELL_QML_TEXT(appearanceSaveFailed, texts::appearance::kSaveFailed)
    VELL_QML_NUMBER(appearanceSaveFailedMs, settings_limits::kAppearanceSaveFailedMs)
    VELL_QML_TEXT(shieldTitle, texts::shield::kTitle)
    VELL_QML_TEXT(shieldHeadline, texts::shield::kHeadline)
    VELL_QML_TEXT(shieldIntro, texts::shield::kIntro)
    VELL_QML_TEXT(shieldNotice, texts::shield::kNotice)
    VELL_QML_TEXT(shieldIncluded, texts::shield::kIncluded)
    // The protections, in order, as {icon, title, description}.
    Q_PROPERTY(QVariantList shieldProtections MEMBER _shieldProtections CONSTANT)
    VELL_QML_TEXT(shieldPrivacyHeading, texts::shield::kPrivacyHeading)
    VELL_QML_TEXT(shieldPrivacyText, texts::shield::kPrivacyText)
    VELL_QML_TEXT(shieldGamesText, texts::shield::kGamesText)
    VELL_QML_TEXT(shieldLimitsHeading, texts::shield::kLimitsHeading)
    VELL_QML_TEXT(shieldLimitsText, texts::shield::kLimitsText)
    VELL_QML_TEXT(shieldResponsibilityText, texts::shield::kResponsibilityText)
    VELL_QML_TEXT(shieldMistakeHeading, texts::shield::kMistakeHeading)
    VELL_QML_TEXT(shieldMistakeText, texts::shield::kMistakeText)
    VELL_QML_TEXT(legalLoadFailed, texts::legal::kLoadFailed)
    // The support address (a build setting) that the Shield page shows.
    VELL_QML_TEXT(supportEmail, build_settings::kSupportEmail)

public:
    using QObject::QObject;

    // A legal document's title and its asset's path.
    Q_INVOKABLE static QString legalTitle(vell::LegalDocument::Value document) {
        // Static, so QML can call it on the singleton without instance state. The title comes from
        // legalDocumentTitle, not from the texts::legal constants.
        return legalDocumentTitle(document);
    }
    // Also static; the path comes from legalDocumentAssetPath, in the relative form that
    // LegalText's assetPath takes.
    Q_INVOKABLE static QString legalAssetPath(vell::LegalDocument::Value document) {
        return legalDocumentAssetPath(document);
    }

private:
    // Every constant here is UTF-8 source text; fromUtf8 keeps non-ASCII characters intact where a
    // Latin-1 conversion would garble them.
    static QString t(const char* text) { return QString::fromUtf8(text); }
    // Builds one card entry. The keys icon, title and description are what the property's
    // documented shape promises QML, so a renamed key breaks the page.
    static QVariantMap protection(const char* icon, const char* title, const char* text) {
        return {{QStringLiteral("icon"), t(icon)},
                {QStringLiteral("title"), t(title)},
                {QStringLiteral("description"), t(text)}};
    }

    // A default member initializer, so each instance builds the list once at construction and the
    // CONSTANT property never changes afterwards. The icons are names in VectorIcon's form:
    // "outlined/block" resolves to ":/VellVPN/assets/icons/outlined/block.svg".
    QVariantList _shieldProtections{
        protection("outlined/visibility_off", texts::shield::kAdultTitle,
                   texts::shield::kAdultText),
        protection("outlined/block", texts::shield::kGamblingTitle, texts::shield::kGamblingText),
        protection("outlined/gpp_good", texts::shield::kMalwareTitle, texts::shield::kMalwareText),
        protection("outlined/route", texts::shield::kTorTitle, texts::shield::kTorText),
    };
};

} // namespace vell
