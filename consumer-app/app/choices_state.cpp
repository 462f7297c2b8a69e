/*
 * Derives the QML-facing values of the stored persona and appearance, and builds the option lists
 * the choice screens offer. The static_asserts tie the QML enums to the name tables, which keeps
 * the casts between them valid. publish emits each change signal whose value's tell() returns
 * true.
 */
#include "choices_state.h"

#include <QVariantMap>

namespace vell {

// Appearance mirrors AppAppearance one to one, so its last member plus one must equal the count of
// names.
static_assert(static_cast<std::size_t>(ChoicesState::Appearance::Dark) + 1 ==
              kAppearanceNames.size());
// Persona puts Unchosen in front, so the index of its last member equals the count of names.
static_assert(static_cast<std::size_t>(ChoicesState::Persona::Everyday) == kPersonaNames.size());

ChoicesState::Persona ChoicesState::personaValue() const {
    // Shifts past Unchosen: vell::Persona index 0 becomes Persona value 1 (Gaming), and no stored
    // persona gives Unchosen.
    return persona() ? static_cast<Persona>(static_cast<int>(*persona()) + 1) : Persona::Unchosen;
}

QString ChoicesState::personaName() const {
    return persona() ? vell::personaName(*persona()) : QString();
}

QString ChoicesState::personaTitle() const {
    return persona() ? vell::personaTitle(*persona()) : QString();
}

QString ChoicesState::suggestedEndpointId() const {
    return persona() ? vell::suggestedEndpointId(*persona()) : QString();
}

QVariantList ChoicesState::personaOptions() {
    QVariantList options;
    // Walks the name table by index, so the options come in the enum's order, one for each name.
    for (std::size_t i = 0; i < kPersonaNames.size(); ++i) {
        const auto persona = static_cast<vell::Persona>(i);
        options.append(QVariantMap{
            {QStringLiteral("name"), vell::personaName(persona)},
            {QStringLiteral("title"), vell::personaTitle(persona)},
            {QStringLiteral("suggestedEndpointId"), vell::suggestedEndpointId(persona)},
        });
    }
    return options;
}

QVariantList ChoicesState::appearanceOptions() {
    QVariantList options;
    for (std::size_t i = 0; i < kAppearanceNames.size(); ++i) {
        const auto appearance = static_cast<AppAppearance>(i);
        options.append(QVariantMap{
            {QStringLiteral("name"), vell::appearanceName(appearance)},
            {QStringLiteral("title"), vell::appearanceTitle(appearance)},
            {QStringLiteral("description"), vell::appearanceDescription(appearance)},
        });
    }
    return options;
}

void ChoicesState::publish() {
    if (_initialized.tell()) emit initializedChanged();
    if (_consent.tell()) emit consentChanged();
    if (_appearance.tell()) emit appearanceChanged();
    if (_persona.tell()) emit personaChanged();
}

} // namespace vell
