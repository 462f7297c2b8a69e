/*
 * Maps each persona to its stored name, display title and suggested endpoint id, using tables
 * indexed by the enumerator's position.
 */
#include "persona.h"

#include "enum_names.h"

namespace vell {

namespace {

struct PersonaText {
    const char* title;
    const char* suggestedEndpointId;
};

// Rows follow Persona's order: gaming, calls, privacy, everyday. A persona without a row here
// makes textOf throw std::out_of_range.
constexpr std::array<PersonaText, 4> kPersonaTexts{{
    {"Gaming", "vpn-gaming-sg"},
    {"Calls & access", "vpn-communication-in"},
    {"Privacy", "vpn-privacy-ca"},
    {"Everyday browsing", "vpn-streaming-nl"},
}};

const PersonaText& textOf(Persona persona) {
    return kPersonaTexts.at(static_cast<std::size_t>(persona));
}

} // namespace

Persona personaFromName(const QString& name) {
    return enumFromName<Persona>(kPersonaNames, name);
}

QString personaName(Persona persona) {
    return enumName(kPersonaNames, persona);
}

QString personaTitle(Persona persona) {
    return QString::fromUtf8(textOf(persona).title);
}

QString suggestedEndpointId(Persona persona) {
    return QString::fromUtf8(textOf(persona).suggestedEndpointId);
}

} // namespace vell
