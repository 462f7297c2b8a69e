/*
 * Maps the choices' flags to what the window shows and to the main button's action. The window's
 * part is published through two Published values, so each signal fires only when its value differs
 * from the one announced at the last follow.
 */
#include "shell_state.h"

#include "choices_state.h"

namespace vell {

ShellState::Content ShellState::contentOf(const Inputs& inputs) {
    if (!inputs.initialized) return Content::Startup;
    // A deferred consent passes this step like an accepted one: initialized, not accepted,
    // deferred and no persona gives Onboarding.
    if (!inputs.disclosureAccepted && !inputs.consentDeferred) return Content::Disclosure;
    if (!inputs.hasPersona) return Content::Onboarding;
    return Content::Main;
}

bool ShellState::navigationOf(const Inputs& inputs) {
    return inputs.initialized && inputs.hasPersona;
}

ShellState::MainAction ShellState::mainActionOf(const ButtonInputs& inputs) {
    if (inputs.deleting) return MainAction::nothing;
    if (inputs.established || inputs.busy) return MainAction::disconnect;
    return inputs.disclosureAccepted ? MainAction::connect : MainAction::askConsent;
}

void ShellState::follow(const ChoicesState& choices) {
    const Inputs inputs{choices.initialized(), choices.disclosureAccepted(),
                        choices.consentDeferred(), choices.persona().has_value()};
    _content.set(contentOf(inputs));
    _navigation.set(navigationOf(inputs));
    if (_content.tell()) emit contentChanged();
    if (_navigation.tell()) emit navigationChanged();
}

} // namespace vell
