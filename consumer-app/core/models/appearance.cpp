/*
 * Maps AppAppearance values to and from their stored names through enumFromName and enumName over
 * kAppearanceNames, and to a display title and description.
 */
#include "appearance.h"

#include "enum_names.h"

namespace vell {

namespace {

struct AppearanceText {
    const char* title;
    const char* description;
};

// Indexed by the enum's underlying value, so the rows must follow the enum's order.
constexpr std::array<AppearanceText, 3> kAppearanceTexts{{
    {"Use device setting", "Follow the light or dark theme on your device."},
    {"Light", "Light backgrounds with dark text."},
    {"Dark", "Dark backgrounds with light text."},
}};

const AppearanceText& textOf(AppAppearance appearance) {
    // at throws std::out_of_range for a value outside the three rows.
    return kAppearanceTexts.at(static_cast<std::size_t>(appearance));
}

} // namespace

AppAppearance appearanceFromName(const QString& name) {
    return enumFromName<AppAppearance>(kAppearanceNames, name);
}

QString appearanceName(AppAppearance appearance) {
    return enumName(kAppearanceNames, appearance);
}

QString appearanceTitle(AppAppearance appearance) {
    return QString::fromUtf8(textOf(appearance).title);
}

QString appearanceDescription(AppAppearance appearance) {
    return QString::fromUtf8(textOf(appearance).description);
}

} // namespace vell
