#pragma once

#include <array>

namespace vell::shots {

// The scenes the screenshot tool renders: a QML file in scenes/ each. A scene's root item may
// list `shotStates` (state names); each is rendered, and the default state when it has none.
inline constexpr std::array kScenes{
    "ComponentsGallery",      "Shell",
    "PrivacyScreenScene",     "HomeScreenScene",
    "AppearanceChooserScene", "ShieldScreenScene",
    "LegalScreenScene",       "LocationsScene",
    "OnboardingScene",        "SettingsScene",
    "LicensesScene",          "WindowScene",
};

// Both sides of the window width at which the shell switches from the bottom bar to the rail.
inline constexpr std::array kWidths{899, 900};

} // namespace vell::shots
