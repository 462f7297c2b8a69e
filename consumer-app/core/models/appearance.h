/*
 * Declares the app's appearance choices and the functions that convert each choice to and from its
 * stored name, title and description.
 */
#pragma once

#include <QString>

#include <array>

namespace vell {

enum class AppAppearance { system, light, dark };

inline constexpr std::array<const char*, 3> kAppearanceNames{"system", "light", "dark"};

AppAppearance appearanceFromName(const QString& name);
QString appearanceName(AppAppearance appearance);
QString appearanceTitle(AppAppearance appearance);
QString appearanceDescription(AppAppearance appearance);

} // namespace vell
