/*
 * Builds the app's whole theme as one value. colorScheme picks each colour role from a light or a
 * dark ARGB literal, and textTheme and navigation derive their styles from those roles. vellTheme
 * then assembles every control style from these results in order. Later steps read earlier ones:
 * the colours come first, then the text styles, which the buttons and chips copy as their labels.
 */
#include "theme.h"

namespace vell {

namespace {

// QRgb carries alpha in its top byte and fromRgba keeps it, so a fully transparent value such as
// surfaceTint stays transparent.
QColor argb(QRgb value) {
    return QColor::fromRgba(value);
}

ColorScheme colorScheme(bool dark) {
    // Each call passes the light value first; the lambda returns the second value only when dark
    // is true.
    const auto pick = [dark](QRgb light, QRgb darkValue) { return argb(dark ? darkValue : light); };
    ColorScheme c;
    c.dark = dark;
    c.primary = pick(0xFF315FBD, 0xFFAAC6FF);
    c.onPrimary = pick(0xFFFFFFFF, 0xFF122E5C);
    c.primaryContainer = pick(0xFFE7EEFC, 0xFF223B60);
    c.onPrimaryContainer = pick(0xFF234579, 0xFFDCE8FF);
    c.secondary = pick(0xFF226859, 0xFF8AD9C1);
    c.onSecondary = pick(0xFFFFFFFF, 0xFF10382D);
    c.secondaryContainer = pick(0xFFE2F1EB, 0xFF1B4036);
    c.onSecondaryContainer = pick(0xFF23594B, 0xFFBDEEDC);
    c.tertiary = pick(0xFF80531D, 0xFFEDC58D);
    c.onTertiary = pick(0xFFFFFFFF, 0xFF402C10);
    c.tertiaryContainer = pick(0xFFFFF1DB, 0xFF44361F);
    c.onTertiaryContainer = pick(0xFF6E481B, 0xFFFFDFAE);
    c.error = pick(0xFFA92E3A, 0xFFFFB4B0);
    c.onError = pick(0xFFFFFFFF, 0xFF650C19);
    c.errorContainer = pick(0xFFFCE9EB, 0xFF4D2530);
    c.onErrorContainer = pick(0xFF822836, 0xFFFFD9DF);
    c.surface = pick(0xFFFFFFFF, 0xFF192432);
    c.onSurface = pick(0xFF1B2B41, 0xFFE7EEF8);
    c.surfaceContainerLowest = pick(0xFFFFFFFF, 0xFF0D141E);
    c.surfaceContainerLow = pick(0xFFF7F9FD, 0xFF141F2C);
    c.surfaceContainer = pick(0xFFEFF3F9, 0xFF1D2C3D);
    c.surfaceContainerHigh = pick(0xFFE8EEF7, 0xFF253549);
    c.surfaceContainerHighest = pick(0xFFDFE8F3, 0xFF2E4056);
    c.onSurfaceVariant = pick(0xFF53647B, 0xFFB5C3D6);
    c.outline = pick(0xFF74849A, 0xFF8193AB);
    c.outlineVariant = pick(0xFFD8E1EE, 0xFF354457);
    c.shadow = pick(0xFF000000, 0xFF000000);
    c.scrim = pick(0xFF000000, 0xFF000000);
    c.inverseSurface = pick(0xFF2E3B4E, 0xFFE4EBF5);
    c.onInverseSurface = pick(0xFFF3F6FC, 0xFF233248);
    c.inversePrimary = pick(0xFFB4CEFF, 0xFF315FBD);
    // Transparent, so raised surfaces are never tinted by their elevation.
    c.surfaceTint = pick(0x00000000, 0x00000000);
    return c;
}

// The argument order follows TextStyle's field order: size, weight, line height, letter spacing,
// colour.
TextStyle style(qreal size, int weight, qreal lineHeight, qreal letterSpacing, QColor color) {
    return TextStyle{size, weight, lineHeight, letterSpacing, color};
}

// The design system's default type scale with the house changes; cells the house leaves alone
// keep the default weight, line height and letter spacing.
TextTheme textTheme(const ColorScheme& c) {
    TextTheme t;
    // Every style here takes onSurface except bodySmall, which alone takes onSurfaceVariant.
    t.headlineLarge = style(30, 600, 1.2, -0.6, c.onSurface);
    t.headlineSmall = style(25, 600, 1.25, -0.35, c.onSurface);
    t.titleLarge = style(21, 600, 1.3, 0, c.onSurface);
    t.titleMedium = style(16, 600, 1.35, 0.15, c.onSurface);
    t.bodyLarge = style(16, 400, 1.5, 0.5, c.onSurface);
    t.bodyMedium = style(15, 400, 1.45, 0.25, c.onSurface);
    t.bodySmall = style(13, 400, 1.45, 0.4, c.onSurfaceVariant);
    t.labelLarge = style(15, 600, 1.43, 0.1, c.onSurface);
    t.labelMedium = style(13, 500, 1.33, 0.5, c.onSurface);
    return t;
}

// Shared by the bottom bar and the rail, which differ only in extent and unselected label weight;
// labelSize and the selected weight are fixed here.
NavigationStyle navigation(const ColorScheme& c, qreal extent, int labelWeight) {
    NavigationStyle n;
    n.extent = extent;
    n.background = c.surface;
    n.indicator = c.primaryContainer;
    n.labelSize = 13;
    n.selectedLabelColor = c.primary;
    n.selectedLabelWeight = 600;
    n.labelColor = c.onSurfaceVariant;
    n.labelWeight = labelWeight;
    n.selectedIconColor = c.onPrimaryContainer;
    n.iconColor = c.onSurfaceVariant;
    return n;
}

} // namespace

VellTheme vellTheme(bool dark) {
    VellTheme t;
    t.colors = colorScheme(dark);
    const ColorScheme& c = t.colors;
    // The page background is not a colour role, so it is picked here from its own light and dark
    // pair.
    t.pageBackground = argb(dark ? 0xFF101923 : 0xFFF2F5FA);
    t.text = textTheme(c);
    t.icon = IconStyle{24, c.onSurfaceVariant};
    // Zero elevation and a title that is not centred; the bar takes the page background, so it
    // matches the page behind it.
    t.titleBar = TitleBarStyle{t.pageBackground, c.onSurface, 0, false};
    t.divider = DividerStyle{c.outlineVariant, 1, 1};
    // The primary colour stands out from every surface and container of both schemes.
    t.focusRing = FocusRingStyle{c.primary, 2, 2};

    t.filledButton.background = c.primary;
    t.filledButton.foreground = c.onPrimary;
    t.filledButton.radius = 16;
    t.filledButton.horizontalPadding = 22;
    t.filledButton.verticalPadding = 16;
    t.filledButton.minimumWidth = 64;
    t.filledButton.minimumHeight = 56;
    // Copied by value, so later edits to a button's label do not reach t.text.
    t.filledButton.label = t.text.labelLarge;

    t.outlinedButton.foreground = c.primary;
    t.outlinedButton.borderColor = c.outline;
    t.outlinedButton.borderWidth = 1;
    t.outlinedButton.horizontalPadding = 24;
    t.outlinedButton.minimumWidth = 64;
    t.outlinedButton.minimumHeight = 52;
    t.outlinedButton.label = t.text.labelLarge;

    t.textButton.foreground = c.primary;
    t.textButton.horizontalPadding = 12;
    t.textButton.minimumWidth = 48;
    t.textButton.minimumHeight = 48;
    t.textButton.label = t.text.labelLarge;

    t.textField = TextFieldStyle{
        c.surface, c.onSurfaceVariant, c.onSurfaceVariant, 16, 16, c.outline, 1, c.primary, 2};
    t.listRow = ListRowStyle{c.primary, c.onSurfaceVariant, c.onSurface, 18, 2, 14};
    // 76 becomes the bar's height and 80 the rail's width, following NavigationStyle's meaning of
    // extent.
    t.bottomBar = navigation(c, 76, 400);
    t.rail = navigation(c, 80, 500);

    t.chip.background = c.surface;
    t.chip.selectedFill = c.primaryContainer;
    t.chip.checkmark = c.onPrimaryContainer;
    t.chip.borderColor = c.outline;
    // Starts from labelLarge and overrides size, weight and colour, so it keeps labelLarge's line
    // height of 1.43 and letter spacing of 0.1.
    t.chip.label = t.text.labelLarge;
    t.chip.label.size = 14;
    t.chip.label.weight = 500;
    t.chip.label.color = c.onSurfaceVariant;
    t.chip.selectedLabelColor = c.onPrimaryContainer;

    // Floating, on the inverse surface, with the action drawn in inversePrimary.
    t.snackBar = SnackBarStyle{true, c.inverseSurface, c.onInverseSurface, c.inversePrimary};
    t.dialog = SheetStyle{c.surface, 28};
    t.bottomSheet = SheetStyle{c.surface, 28};
    QColor selection = c.primary;
    // An alpha of 64 out of 255 is about a quarter opacity, so selected text shows through the
    // primary-coloured highlight.
    selection.setAlpha(64);
    t.selection = SelectionStyle{c.primary, selection, c.primary};
    return t;
}

} // namespace vell
