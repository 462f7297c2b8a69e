/*
 * Declares the user's personas, their stored names in enumerator order, and lookups for each
 * persona's name, title and suggested endpoint.
 */
#pragma once

#include <QString>

#include <array>

namespace vell {

enum class Persona { gaming, calls, privacy, everyday };

inline constexpr std::array<const char*, 4> kPersonaNames{"gaming", "calls", "privacy", "everyday"};

Persona personaFromName(const QString& name);
QString personaName(Persona persona);
QString personaTitle(Persona persona);
QString suggestedEndpointId(Persona persona);

} // namespace vell
