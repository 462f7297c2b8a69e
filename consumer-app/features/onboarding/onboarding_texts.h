#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace vell {

namespace onboarding_texts {
inline constexpr char kWelcomeTitle[] = "Welcome to VellVPN";
inline constexpr char kEditorTitle[] = "Your starting location";
inline constexpr char kQuestion[] =
    "What will you use it for? We\u2019ll suggest a starting location. "
    "You can change it anytime.";
inline constexpr char kGetStarted[] = "Get started";
inline constexpr char kSavePreference[] = "Save preference";
inline constexpr char kSaving[] = "Saving\u2026";
inline constexpr char kNoAccount[] = "No account or password needed.";

// The choices in their order: the persona's name, its subtitle and its icon. The title is the
// persona's own.
struct Choice {
    const char* persona;
    const char* subtitle;
    const char* icon;
};
inline constexpr std::array kChoices{
    Choice{"gaming", "Start with a gaming location", "outlined/sports_esports"},
    Choice{"calls", "Explore alternative routes", "outlined/chat_bubble_outline"},
    Choice{"privacy", "Browse through an encrypted tunnel", "outlined/shield"},
    Choice{"everyday", "A simple starting point", "outlined/explore"},
};
// Marked on a first run, when no persona is stored.
inline constexpr char kFirstRunChoice[] = "everyday";
} // namespace onboarding_texts

// The onboarding page's fixed texts and its choices ({name, title, subtitle, icon}), for QML.
class OnboardingTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString welcomeTitle READ welcomeTitle CONSTANT)
    Q_PROPERTY(QString editorTitle READ editorTitle CONSTANT)
    Q_PROPERTY(QString question READ question CONSTANT)
    Q_PROPERTY(QString getStarted READ getStarted CONSTANT)
    Q_PROPERTY(QString savePreference READ savePreference CONSTANT)
    Q_PROPERTY(QString saving READ saving CONSTANT)
    Q_PROPERTY(QString noAccount READ noAccount CONSTANT)
    Q_PROPERTY(QVariantList choices READ choices CONSTANT)
    Q_PROPERTY(QString firstRunChoice READ firstRunChoice CONSTANT)

public:
    using QObject::QObject;

    static QString welcomeTitle() { return QString::fromUtf8(onboarding_texts::kWelcomeTitle); }
    static QString editorTitle() { return QString::fromUtf8(onboarding_texts::kEditorTitle); }
    static QString question() { return QString::fromUtf8(onboarding_texts::kQuestion); }
    static QString getStarted() { return QString::fromUtf8(onboarding_texts::kGetStarted); }
    static QString savePreference() { return QString::fromUtf8(onboarding_texts::kSavePreference); }
    static QString saving() { return QString::fromUtf8(onboarding_texts::kSaving); }
    static QString noAccount() { return QString::fromUtf8(onboarding_texts::kNoAccount); }
    static QVariantList choices();
    static QString firstRunChoice() { return QString::fromUtf8(onboarding_texts::kFirstRunChoice); }
};

} // namespace vell
