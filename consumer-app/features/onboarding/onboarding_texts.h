#pragma once

#include "onboarding_limits.h"
#include "qml_constant.h"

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
// Shown in the window's message area by whoever submitted the form, when storing the persona
// failed.
inline constexpr char kSaveFailed[] = "Could not save starting location. Please try again.";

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
    VELL_QML_TEXT(welcomeTitle, onboarding_texts::kWelcomeTitle)
    VELL_QML_TEXT(editorTitle, onboarding_texts::kEditorTitle)
    VELL_QML_TEXT(question, onboarding_texts::kQuestion)
    VELL_QML_TEXT(getStarted, onboarding_texts::kGetStarted)
    VELL_QML_TEXT(savePreference, onboarding_texts::kSavePreference)
    VELL_QML_TEXT(saving, onboarding_texts::kSaving)
    VELL_QML_TEXT(noAccount, onboarding_texts::kNoAccount)
    VELL_QML_TEXT(saveFailed, onboarding_texts::kSaveFailed)
    VELL_QML_NUMBER(saveFailedMs, onboarding_limits::kSaveFailedMs)
    Q_PROPERTY(QVariantList choices READ choices CONSTANT)
    VELL_QML_TEXT(firstRunChoice, onboarding_texts::kFirstRunChoice)

public:
    using QObject::QObject;

    static QVariantList choices();
};

} // namespace vell
