/*
 * Turns the fixed onboarding choices into QML maps, in kChoices order.
 */
#include "onboarding_texts.h"

#include "models/persona.h"

#include <QVariantMap>

namespace vell {

QVariantList OnboardingTexts::choices() {
    QVariantList choices;
    for (const onboarding_texts::Choice& choice : onboarding_texts::kChoices) {
        const QString name = QString::fromUtf8(choice.persona);
        // The title is not in kChoices: it comes from personaTitle for the persona parsed from the
        // choice's name.
        choices.append(QVariantMap{
            {QStringLiteral("name"), name},
            {QStringLiteral("title"), personaTitle(personaFromName(name))},
            {QStringLiteral("subtitle"), QString::fromUtf8(choice.subtitle)},
            {QStringLiteral("icon"), QString::fromUtf8(choice.icon)},
        });
    }
    return choices;
}

} // namespace vell
