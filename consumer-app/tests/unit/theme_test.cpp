/*
 * Checks the two fixed themes that vellTheme builds and how CurrentTheme picks between them.
 * Values are read through Qt's meta-object system by the property names QML uses, so the tests see
 * the theme the way the interface does. The tests pin every colour role, the text styles and the
 * control values. They also check that light and dark differ only in their colours and that the
 * focus ring stands out from its backdrops. CurrentTheme is tested on how the appearance setting
 * and the system's dark setting combine, and on when it announces a change and reports itself as
 * switching.
 */
#include "current_theme.h"
#include "theme.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace vell;

namespace {

// Reads a property of a value type by the name QML uses.
QVariant read(const QMetaObject& type, const void* value, const char* name) {
    // A name the type does not have gives an empty QVariant instead of a bad property index, so a
    // misspelt role or style fails its comparison rather than the test.
    const int index = type.indexOfProperty(name);
    if (index < 0) return {};
    return type.property(index).readOnGadget(value);
}

// The ARGB value of one colour role, read by name from a ColorScheme, so it compares directly with
// the hex values below.
QRgb role(const ColorScheme& scheme, const char* name) {
    return read(ColorScheme::staticMetaObject, &scheme, name).value<QColor>().rgba();
}

// The expected ARGB of one role in the light scheme and in the dark scheme.
struct RoleValue {
    const char* role;
    QRgb light;
    QRgb dark;
};

// One entry per colour property of ColorScheme; EveryRoleInLightAndDark counts the QColor
// properties against this table's size, so a new role also needs an entry here.
const std::vector<RoleValue> kRoles{
    {"primary", 0xFF315FBD, 0xFFAAC6FF},
    {"onPrimary", 0xFFFFFFFF, 0xFF122E5C},
    {"primaryContainer", 0xFFE7EEFC, 0xFF223B60},
    {"onPrimaryContainer", 0xFF234579, 0xFFDCE8FF},
    {"secondary", 0xFF226859, 0xFF8AD9C1},
    {"onSecondary", 0xFFFFFFFF, 0xFF10382D},
    {"secondaryContainer", 0xFFE2F1EB, 0xFF1B4036},
    {"onSecondaryContainer", 0xFF23594B, 0xFFBDEEDC},
    {"tertiary", 0xFF80531D, 0xFFEDC58D},
    {"onTertiary", 0xFFFFFFFF, 0xFF402C10},
    {"tertiaryContainer", 0xFFFFF1DB, 0xFF44361F},
    {"onTertiaryContainer", 0xFF6E481B, 0xFFFFDFAE},
    {"error", 0xFFA92E3A, 0xFFFFB4B0},
    {"onError", 0xFFFFFFFF, 0xFF650C19},
    {"errorContainer", 0xFFFCE9EB, 0xFF4D2530},
    {"onErrorContainer", 0xFF822836, 0xFFFFD9DF},
    {"surface", 0xFFFFFFFF, 0xFF192432},
    {"onSurface", 0xFF1B2B41, 0xFFE7EEF8},
    {"surfaceContainerLowest", 0xFFFFFFFF, 0xFF0D141E},
    {"surfaceContainerLow", 0xFFF7F9FD, 0xFF141F2C},
    {"surfaceContainer", 0xFFEFF3F9, 0xFF1D2C3D},
    {"surfaceContainerHigh", 0xFFE8EEF7, 0xFF253549},
    {"surfaceContainerHighest", 0xFFDFE8F3, 0xFF2E4056},
    {"onSurfaceVariant", 0xFF53647B, 0xFFB5C3D6},
    {"outline", 0xFF74849A, 0xFF8193AB},
    {"outlineVariant", 0xFFD8E1EE, 0xFF354457},
    {"shadow", 0xFF000000, 0xFF000000},
    {"scrim", 0xFF000000, 0xFF000000},
    {"inverseSurface", 0xFF2E3B4E, 0xFFE4EBF5},
    {"onInverseSurface", 0xFFF3F6FC, 0xFF233248},
    {"inversePrimary", 0xFFB4CEFF, 0xFF315FBD},
    {"surfaceTint", 0x00000000, 0x00000000},
};

// Every value of a theme that is not a colour, by property path, through nested value types.
void collectNonColours(const QMetaObject& type, const void* value, const QString& path,
                       std::vector<std::pair<QString, QVariant>>& out) {
    // Starting at propertyOffset lists only the type's own properties, in declaration order, so
    // the light and dark lists line up index by index.
    for (int i = type.propertyOffset(); i < type.propertyCount(); ++i) {
        const QMetaProperty property = type.property(i);
        const QVariant v = property.readOnGadget(value);
        const QString name = path + QLatin1Char('.') + QLatin1String(property.name());
        // A property whose type has its own meta-object is a nested value type and is walked with
        // its data, building paths such as ".text.bodyLarge.size"; ".colors.dark" is left out
        // because it is the one non-colour value meant to differ.
        if (const QMetaObject* nested = property.metaType().metaObject())
            collectNonColours(*nested, v.constData(), name, out);
        else if (property.metaType().id() != QMetaType::QColor && name != ".colors.dark")
            out.emplace_back(name, v);
    }
}

} // namespace

// The count check counts QColor properties, so a role missing from kRoles fails even when every
// listed role matches.
TEST(Theme, EveryRoleInLightAndDark) {
    const VellTheme light = vellTheme(false);
    const VellTheme dark = vellTheme(true);
    for (const RoleValue& r : kRoles) {
        EXPECT_EQ(role(light.colors, r.role), r.light) << r.role;
        EXPECT_EQ(role(dark.colors, r.role), r.dark) << r.role;
    }
    int colourRoles = 0;
    const QMetaObject& scheme = ColorScheme::staticMetaObject;
    for (int i = scheme.propertyOffset(); i < scheme.propertyCount(); ++i)
        colourRoles += scheme.property(i).metaType().id() == QMetaType::QColor;
    EXPECT_EQ(colourRoles, static_cast<int>(kRoles.size())) << "a role without an expected value";
    EXPECT_EQ(light.pageBackground.rgba(), 0xFFF2F5FA);
    EXPECT_EQ(dark.pageBackground.rgba(), 0xFF101923);
    EXPECT_FALSE(light.colors.dark);
    EXPECT_TRUE(dark.colors.dark);
}

// Requiring more than 50 collected values keeps the equality loop from passing on two empty lists
// if the walk stops finding properties.
TEST(Theme, DefaultIsLightAndTheTwoDifferOnlyInColours) {
    EXPECT_EQ(vellTheme(), vellTheme(false));
    EXPECT_FALSE(vellTheme(false) == vellTheme(true));
    const VellTheme light = vellTheme(false);
    const VellTheme dark = vellTheme(true);
    std::vector<std::pair<QString, QVariant>> lightValues, darkValues;
    collectNonColours(VellTheme::staticMetaObject, &light, {}, lightValues);
    collectNonColours(VellTheme::staticMetaObject, &dark, {}, darkValues);
    ASSERT_EQ(lightValues.size(), darkValues.size());
    EXPECT_GT(lightValues.size(), 50u);
    for (std::size_t i = 0; i < lightValues.size(); ++i)
        EXPECT_EQ(lightValues[i], darkValues[i]) << lightValues[i].first.toStdString();
}

// The styles are the same in both schemes except for their colour, which is onSurface for every
// style but bodySmall, which takes onSurfaceVariant.
TEST(Theme, TextStyles) {
    struct Expected {
        const char* style;
        qreal size;
        int weight;
        qreal lineHeight;
        qreal letterSpacing;
    };
    const std::vector<Expected> styles{
        {"headlineLarge", 30, 600, 1.2, -0.6}, {"headlineSmall", 25, 600, 1.25, -0.35},
        {"titleLarge", 21, 600, 1.3, 0},       {"titleMedium", 16, 600, 1.35, 0.15},
        {"bodyLarge", 16, 400, 1.5, 0.5},      {"bodyMedium", 15, 400, 1.45, 0.25},
        {"bodySmall", 13, 400, 1.45, 0.4},     {"labelLarge", 15, 600, 1.43, 0.1},
        {"labelMedium", 13, 500, 1.33, 0.5},
    };
    for (const bool isDark : {false, true}) {
        const VellTheme theme = vellTheme(isDark);
        for (const Expected& e : styles) {
            const auto s =
                read(TextTheme::staticMetaObject, &theme.text, e.style).value<TextStyle>();
            EXPECT_EQ(s.size, e.size) << e.style;
            EXPECT_EQ(s.weight, e.weight) << e.style;
            EXPECT_DOUBLE_EQ(s.lineHeight, e.lineHeight) << e.style;
            EXPECT_DOUBLE_EQ(s.letterSpacing, e.letterSpacing) << e.style;
            const QColor expected = QLatin1String(e.style) == QLatin1String("bodySmall")
                                        ? theme.colors.onSurfaceVariant
                                        : theme.colors.onSurface;
            EXPECT_EQ(s.color, expected) << e.style;
        }
    }
    // These equal the onSurfaceVariant entries of kRoles, which pins the role the colour comes
    // from to a concrete value.
    EXPECT_EQ(vellTheme(false).text.bodySmall.color.rgba(), 0xFF53647B);
    EXPECT_EQ(vellTheme(true).text.bodySmall.color.rgba(), 0xFFB5C3D6);
}

// The filled button uses onPrimary over primary; in dark that is 0xFF122E5C over 0xFFAAC6FF, as in
// kRoles.
TEST(Theme, ControlsTakeTheirRoles) {
    const VellTheme dark = vellTheme(true);
    EXPECT_EQ(dark.filledButton.foreground.rgba(), 0xFF122E5C);
    EXPECT_EQ(dark.filledButton.background.rgba(), 0xFFAAC6FF);
    const VellTheme light = vellTheme(false);
    EXPECT_EQ(light.filledButton.foreground.rgba(), 0xFFFFFFFF);
    EXPECT_EQ(light.filledButton.background.rgba(), 0xFF315FBD);
    EXPECT_EQ(light.filledButton.radius, 16);
    EXPECT_EQ(light.filledButton.horizontalPadding, 22);
    EXPECT_EQ(light.filledButton.verticalPadding, 16);
    EXPECT_EQ(light.filledButton.minimumHeight, 56);
    EXPECT_EQ(light.outlinedButton.borderColor, light.colors.outline);
    EXPECT_EQ(light.outlinedButton.minimumHeight, 52);
    EXPECT_EQ(light.textButton.minimumHeight, 48);

    for (const VellTheme& t : {light, dark}) {
        EXPECT_EQ(t.textField.focusedBorderColor, t.colors.primary);
        EXPECT_EQ(t.textField.focusedBorderWidth, 2);
        EXPECT_EQ(t.textField.borderColor, t.colors.outline);
        EXPECT_EQ(t.textField.borderWidth, 1);
        EXPECT_EQ(t.textField.radius, 16);
        EXPECT_EQ(t.textField.fill, t.colors.surface);
        EXPECT_EQ(t.titleBar.background, t.pageBackground);
        EXPECT_EQ(t.divider.color, t.colors.outlineVariant);
        EXPECT_EQ(t.bottomBar.extent, 76);
        EXPECT_EQ(t.bottomBar.indicator, t.colors.primaryContainer);
        EXPECT_EQ(t.bottomBar.selectedLabelWeight, 600);
        EXPECT_EQ(t.bottomBar.labelWeight, 400);
        EXPECT_EQ(t.rail.selectedIconColor, t.colors.onPrimaryContainer);
        EXPECT_EQ(t.chip.label.size, 14);
        EXPECT_EQ(t.chip.label.weight, 500);
        EXPECT_EQ(t.chip.selectedLabelColor, t.colors.onPrimaryContainer);
        EXPECT_EQ(t.snackBar.background, t.colors.inverseSurface);
        EXPECT_EQ(t.snackBar.action, t.colors.inversePrimary);
        EXPECT_EQ(t.dialog.background, t.colors.surface);
        // The selection highlight is primary's RGB at alpha 64, so rgb and alpha are compared
        // apart.
        EXPECT_EQ(t.selection.selection.rgb(), t.colors.primary.rgb());
        EXPECT_EQ(t.selection.selection.alpha(), 64);
        EXPECT_EQ(t.icon.size, 24);
        EXPECT_EQ(t.icon.color, t.colors.onSurfaceVariant);
    }
}

namespace {

// WCAG's contrast ratio of two opaque colours.
double contrastRatio(const QColor& a, const QColor& b) {
    // Relative luminance: each channel in 0..1 is linearised and then weighted, so white gives 1
    // and black gives 0.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // Taking max over min makes the ratio independent of argument order and keeps it between 1 and
    // 21; white on black gives (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// The keyboard focus ring is a 2-pixel outline that stands out (3:1 at least) from everything a
// focused control sits on or is filled with, in both schemes.
TEST(Theme, FocusRingStandsOutInLightAndDark) {
    for (const bool dark : {false, true}) {
        const VellTheme t = vellTheme(dark);
        EXPECT_GE(t.focusRing.width, 2);
        EXPECT_GE(t.focusRing.offset, 1);
        // The backdrops are the page, plain surfaces, the selected container and the highest
        // container, in each scheme.
        for (const QColor& backdrop : {t.pageBackground, t.colors.surface,
                                       t.colors.primaryContainer, t.colors.surfaceContainerHighest})
            EXPECT_GE(contrastRatio(t.focusRing.color, backdrop), 3.0)
                << (dark ? "dark " : "light ") << qPrintable(backdrop.name());
    }
}

TEST(CurrentTheme, AppearanceAndSystemSettingChooseTheTheme) {
    // One appearance string, the system's setting, and whether the resulting theme should be dark.
    struct Case {
        const char* appearance;
        bool systemDark;
        bool dark;
    };
    // "Dark" with a capital shows the appearance is matched regardless of case; an empty
    // appearance with a light system gives light.
    for (const Case& c :
         {Case{"system", false, false}, Case{"system", true, true}, Case{"light", true, false},
          Case{"dark", false, true}, Case{"Dark", true, true}, Case{"", false, false}}) {
        CurrentTheme theme;
        theme.setSystemDark(c.systemDark);
        theme.setAppearance(QString::fromUtf8(c.appearance));
        EXPECT_EQ(theme.dark(), c.dark) << c.appearance << c.systemDark;
        EXPECT_EQ(theme.theme(), vellTheme(c.dark)) << c.appearance << c.systemDark;
    }
}

// switching() is read inside each change handler, because afterwards it is false again.
TEST(CurrentTheme, ASwitchIsOneAnnouncementWithAnimationsOff) {
    CurrentTheme theme;
    QSignalSpy changed(&theme, &CurrentTheme::changed);
    std::vector<bool> switchingWhenAnnounced;
    QObject::connect(&theme, &CurrentTheme::changed,
                     [&] { switchingWhenAnnounced.push_back(theme.switching()); });

    theme.setAppearance(QStringLiteral("dark"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(theme.pageBackground().rgba(), 0xFF101923);
    EXPECT_FALSE(theme.switching());

    // Setting the appearance it already has announces nothing.
    theme.setAppearance(QStringLiteral("dark"));
    EXPECT_EQ(changed.count(), 1);

    // The same colours, another appearance: announced, but nothing switches.
    theme.setSystemDark(true);
    // Switching to "system" with a dark system emits two announcements, one here and one from
    // setSystemDark above, yet both report switching as false, because the colours stay dark.
    theme.setAppearance(QStringLiteral("system"));
    EXPECT_EQ(changed.count(), 3);
    EXPECT_TRUE(theme.dark());

    theme.setAppearance(QStringLiteral("light"));
    EXPECT_EQ(theme.pageBackground().rgba(), 0xFFF2F5FA);
    // Only the two changes that swap the colours, to dark and then back to light, were announced
    // while switching.
    EXPECT_EQ(switchingWhenAnnounced, (std::vector<bool>{true, false, false, true}));
}
