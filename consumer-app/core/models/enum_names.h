#pragma once

#include "errors.h"

#include <QString>

#include <array>
#include <cstddef>
#include <optional>

namespace vell {

// Enumerations are stored and sent by their exact, case-sensitive names; the position of a
// name in its table is the value's position.
template <class E, std::size_t N>
std::optional<E> findEnum(const std::array<const char*, N>& names, const QString& name) {
    for (std::size_t i = 0; i < N; ++i)
        if (name == QLatin1String(names[i])) return static_cast<E>(i);
    return std::nullopt;
}

template <class E, std::size_t N>
E enumFromName(const std::array<const char*, N>& names, const QString& name) {
    if (const std::optional<E> value = findEnum<E>(names, name)) return *value;
    throw ArgumentError(QStringLiteral("No enum value with that name"));
}

template <class E, std::size_t N>
QString enumName(const std::array<const char*, N>& names, E value) {
    return QLatin1String(names.at(static_cast<std::size_t>(value)));
}

} // namespace vell
