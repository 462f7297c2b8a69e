/*
 * Declares the theme as plain Q_GADGET value types, which QML registers as value types under their
 * lowercase names. Each struct's Q_PROPERTY list exposes its public fields through MEMBER, and
 * each struct has a defaulted operator== that compares field by field. VellTheme nests the others:
 * one ColorScheme, the text scale and a style for each control, several of which embed a TextStyle
 * label. A whole theme is therefore one comparable value, and vellTheme builds it.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The visual theme: every colour role, the text styles and the settings of each themed control.
// Value types, so QML reads them as plain values (Theme.colors.onPrimary) and C++ compares them.
namespace vell {

// Every colour role of one scheme, plus the dark flag that chose it; vellTheme fills all of them,
// while a default-constructed scheme holds invalid QColors.
struct ColorScheme {
    Q_GADGET
    QML_VALUE_TYPE(colorScheme)
    Q_PROPERTY(bool dark MEMBER dark)
    Q_PROPERTY(QColor primary MEMBER primary)
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary)
    Q_PROPERTY(QColor primaryContainer MEMBER primaryContainer)
    Q_PROPERTY(QColor onPrimaryContainer MEMBER onPrimaryContainer)
    Q_PROPERTY(QColor secondary MEMBER secondary)
    Q_PROPERTY(QColor onSecondary MEMBER onSecondary)
    Q_PROPERTY(QColor secondaryContainer MEMBER secondaryContainer)
    Q_PROPERTY(QColor onSecondaryContainer MEMBER onSecondaryContainer)
    Q_PROPERTY(QColor tertiary MEMBER tertiary)
    Q_PROPERTY(QColor onTertiary MEMBER onTertiary)
    Q_PROPERTY(QColor tertiaryContainer MEMBER tertiaryContainer)
    Q_PROPERTY(QColor onTertiaryContainer MEMBER onTertiaryContainer)
    Q_PROPERTY(QColor error MEMBER error)
    Q_PROPERTY(QColor onError MEMBER onError)
    Q_PROPERTY(QColor errorContainer MEMBER errorContainer)
    Q_PROPERTY(QColor onErrorContainer MEMBER onErrorContainer)
    Q_PROPERTY(QColor surface MEMBER surface)
    Q_PROPERTY(QColor onSurface MEMBER onSurface)
    Q_PROPERTY(QColor surfaceContainerLowest MEMBER surfaceContainerLowest)
    Q_PROPERTY(QColor surfaceContainerLow MEMBER surfaceContainerLow)
    Q_PROPERTY(QColor surfaceContainer MEMBER surfaceContainer)
    Q_PROPERTY(QColor surfaceContainerHigh MEMBER surfaceContainerHigh)
    Q_PROPERTY(QColor surfaceContainerHighest MEMBER surfaceContainerHighest)
    Q_PROPERTY(QColor onSurfaceVariant MEMBER onSurfaceVariant)
    Q_PROPERTY(QColor outline MEMBER outline)
    Q_PROPERTY(QColor outlineVariant MEMBER outlineVariant)
    Q_PROPERTY(QColor shadow MEMBER shadow)
    Q_PROPERTY(QColor scrim MEMBER scrim)
    Q_PROPERTY(QColor inverseSurface MEMBER inverseSurface)
    Q_PROPERTY(QColor onInverseSurface MEMBER onInverseSurface)
    Q_PROPERTY(QColor inversePrimary MEMBER inversePrimary)
    Q_PROPERTY(QColor surfaceTint MEMBER surfaceTint)

public:
    // Exposed to QML as colors.dark and compared along with the colours.
    bool dark = false;
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor error, onError, errorContainer, onErrorContainer;
    // surface is the base that vellTheme uses for the text field, chip, dialog and bottom sheet.
    QColor surface, onSurface;
    QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh,
        surfaceContainerHighest;
    // shadow and scrim take the same value in the light and the dark scheme.
    QColor onSurfaceVariant, outline, outlineVariant, shadow, scrim;
    QColor inverseSurface, onInverseSurface, inversePrimary, surfaceTint;

    // Member-wise, so two schemes are equal only when dark and each of the 32 colours match.
    bool operator==(const ColorScheme&) const = default;
};

// Size in logical pixels, weight 100–900, line height as a multiple of the size.
struct TextStyle {
    Q_GADGET
    QML_VALUE_TYPE(textStyle)
    Q_PROPERTY(qreal size MEMBER size)
    Q_PROPERTY(int weight MEMBER weight)
    Q_PROPERTY(qreal lineHeight MEMBER lineHeight)
    Q_PROPERTY(qreal letterSpacing MEMBER letterSpacing)
    Q_PROPERTY(QColor color MEMBER color)

public:
    // The defaults describe a style that was never set: 14 pixels, weight 400, line height equal
    // to the size, no extra spacing and an invalid colour.
    qreal size = 14;
    int weight = 400;
    qreal lineHeight = 1;
    qreal letterSpacing = 0;
    QColor color;

    bool operator==(const TextStyle&) const = default;
};

// The type scale: nine named styles, each of which textTheme in theme.cpp sets.
struct TextTheme {
    Q_GADGET
    QML_VALUE_TYPE(textTheme)
    Q_PROPERTY(vell::TextStyle headlineLarge MEMBER headlineLarge)
    Q_PROPERTY(vell::TextStyle headlineSmall MEMBER headlineSmall)
    Q_PROPERTY(vell::TextStyle titleLarge MEMBER titleLarge)
    Q_PROPERTY(vell::TextStyle titleMedium MEMBER titleMedium)
    Q_PROPERTY(vell::TextStyle bodyLarge MEMBER bodyLarge)
    Q_PROPERTY(vell::TextStyle bodyMedium MEMBER bodyMedium)
    Q_PROPERTY(vell::TextStyle bodySmall MEMBER bodySmall)
    Q_PROPERTY(vell::TextStyle labelLarge MEMBER labelLarge)
    Q_PROPERTY(vell::TextStyle labelMedium MEMBER labelMedium)

public:
    TextStyle headlineLarge, headlineSmall, titleLarge, titleMedium;
    TextStyle bodyLarge, bodyMedium, bodySmall, labelLarge, labelMedium;

    bool operator==(const TextTheme&) const = default;
};

// The title bar; vellTheme gives it the page background, no elevation and a title that is not
// centred.
struct TitleBarStyle {
    Q_GADGET
    QML_VALUE_TYPE(titleBarStyle)
    Q_PROPERTY(QColor background MEMBER background)
    Q_PROPERTY(QColor foreground MEMBER foreground)
    Q_PROPERTY(qreal elevation MEMBER elevation)
    Q_PROPERTY(bool centerTitle MEMBER centerTitle)

public:
    // vellTheme sets these to pageBackground and onSurface.
    QColor background, foreground;
    qreal elevation = 0;
    bool centerTitle = false;

    bool operator==(const TitleBarStyle&) const = default;
};

// vellTheme sets both space and thickness to 1 and the colour to outlineVariant.
struct DividerStyle {
    Q_GADGET
    QML_VALUE_TYPE(dividerStyle)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(qreal space MEMBER space)
    Q_PROPERTY(qreal thickness MEMBER thickness)

public:
    QColor color;
    qreal space = 1;
    qreal thickness = 1;

    bool operator==(const DividerStyle&) const = default;
};

// The keyboard focus indicator of every control: an outline of this colour and width, `offset`
// outside the control's edge (inside it where a parent clips).
struct FocusRingStyle {
    Q_GADGET
    QML_VALUE_TYPE(focusRingStyle)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(qreal width MEMBER width)
    Q_PROPERTY(qreal offset MEMBER offset)

public:
    QColor color;
    qreal width = 2;
    qreal offset = 2;

    bool operator==(const FocusRingStyle&) const = default;
};

// The filled, outlined and text buttons. A radius below zero is a stadium (half the height).
struct ButtonStyle {
    Q_GADGET
    QML_VALUE_TYPE(buttonStyle)
    Q_PROPERTY(QColor background MEMBER background)
    Q_PROPERTY(QColor foreground MEMBER foreground)
    Q_PROPERTY(QColor borderColor MEMBER borderColor)
    Q_PROPERTY(qreal borderWidth MEMBER borderWidth)
    Q_PROPERTY(qreal radius MEMBER radius)
    Q_PROPERTY(qreal horizontalPadding MEMBER horizontalPadding)
    Q_PROPERTY(qreal verticalPadding MEMBER verticalPadding)
    Q_PROPERTY(qreal minimumWidth MEMBER minimumWidth)
    Q_PROPERTY(qreal minimumHeight MEMBER minimumHeight)
    Q_PROPERTY(vell::TextStyle label MEMBER label)

public:
    // Fields that a button kind does not set keep their defaults; for example, the text button
    // leaves background and borderColor invalid and borderWidth at 0.
    QColor background, foreground, borderColor;
    qreal borderWidth = 0;
    // -1 by default, so a button without its own radius is a stadium; the filled button sets 16,
    // while the outlined and text buttons keep the stadium.
    qreal radius = -1;
    qreal horizontalPadding = 0;
    // Only the filled button sets this, to 16; the other buttons keep 0.
    qreal verticalPadding = 0;
    qreal minimumWidth = 0;
    qreal minimumHeight = 0;
    TextStyle label;

    bool operator==(const ButtonStyle&) const = default;
};

// vellTheme sets the border to outline at width 1, and to primary at width 2 for the focused
// state.
struct TextFieldStyle {
    Q_GADGET
    QML_VALUE_TYPE(textFieldStyle)
    Q_PROPERTY(QColor fill MEMBER fill)
    Q_PROPERTY(QColor hintColor MEMBER hintColor)
    Q_PROPERTY(QColor iconColor MEMBER iconColor)
    Q_PROPERTY(qreal padding MEMBER padding)
    Q_PROPERTY(qreal radius MEMBER radius)
    Q_PROPERTY(QColor borderColor MEMBER borderColor)
    Q_PROPERTY(qreal borderWidth MEMBER borderWidth)
    Q_PROPERTY(QColor focusedBorderColor MEMBER focusedBorderColor)
    Q_PROPERTY(qreal focusedBorderWidth MEMBER focusedBorderWidth)

public:
    QColor fill, hintColor, iconColor;
    // These defaults of 16 for padding and radius match what vellTheme passes.
    qreal padding = 16;
    qreal radius = 16;
    QColor borderColor;
    qreal borderWidth = 1;
    QColor focusedBorderColor;
    // With a focused width of 2 against the normal 1, focus shows as a thicker border.
    qreal focusedBorderWidth = 2;

    bool operator==(const TextFieldStyle&) const = default;
};

// A card's rows; the read-only rowVerticalPadding adds the two vertical paddings, so the defaults
// of 14 and 2 give 16 above and below.
struct ListRowStyle {
    Q_GADGET
    QML_VALUE_TYPE(listRowStyle)
    Q_PROPERTY(QColor selectedColor MEMBER selectedColor)
    Q_PROPERTY(QColor iconColor MEMBER iconColor)
    Q_PROPERTY(QColor textColor MEMBER textColor)
    Q_PROPERTY(qreal horizontalPadding MEMBER horizontalPadding)
    Q_PROPERTY(qreal verticalPadding MEMBER verticalPadding)
    Q_PROPERTY(qreal minimumVerticalPadding MEMBER minimumVerticalPadding)
    Q_PROPERTY(qreal rowVerticalPadding READ rowVerticalPadding)

public:
    QColor selectedColor, iconColor, textColor;
    qreal horizontalPadding = 18;
    // Added on top of minimumVerticalPadding rather than used on its own.
    qreal verticalPadding = 2;
    qreal minimumVerticalPadding = 14;

    // Above and below the content of a row of a card (a list row, the support row).
    qreal rowVerticalPadding() const { return minimumVerticalPadding + verticalPadding; }

    // Compares the stored fields only; rowVerticalPadding follows from them.
    bool operator==(const ListRowStyle&) const = default;
};

// The bottom bar and the rail. `extent` is the bar's height and the rail's width.
struct NavigationStyle {
    Q_GADGET
    QML_VALUE_TYPE(navigationStyle)
    Q_PROPERTY(qreal extent MEMBER extent)
    Q_PROPERTY(QColor background MEMBER background)
    Q_PROPERTY(QColor indicator MEMBER indicator)
    Q_PROPERTY(qreal labelSize MEMBER labelSize)
    Q_PROPERTY(QColor selectedLabelColor MEMBER selectedLabelColor)
    Q_PROPERTY(int selectedLabelWeight MEMBER selectedLabelWeight)
    Q_PROPERTY(QColor labelColor MEMBER labelColor)
    Q_PROPERTY(int labelWeight MEMBER labelWeight)
    Q_PROPERTY(QColor selectedIconColor MEMBER selectedIconColor)
    Q_PROPERTY(QColor iconColor MEMBER iconColor)

public:
    // Stays 0 until navigation() in theme.cpp sets it, to 76 for the bottom bar or 80 for the
    // rail.
    qreal extent = 0;
    QColor background, indicator;
    qreal labelSize = 13;
    QColor selectedLabelColor;
    // Selected labels use weight 600, against a labelWeight of 400 on the bar and 500 on the rail.
    int selectedLabelWeight = 600;
    QColor labelColor;
    int labelWeight = 400;
    QColor selectedIconColor, iconColor;

    bool operator==(const NavigationStyle&) const = default;
};

// Chips with separate selected colours; padding 10, border width 1 and radius 12 keep their
// defaults because vellTheme does not set them.
struct ChipStyle {
    Q_GADGET
    QML_VALUE_TYPE(chipStyle)
    Q_PROPERTY(QColor background MEMBER background)
    Q_PROPERTY(QColor selectedFill MEMBER selectedFill)
    Q_PROPERTY(QColor checkmark MEMBER checkmark)
    Q_PROPERTY(qreal padding MEMBER padding)
    Q_PROPERTY(QColor borderColor MEMBER borderColor)
    Q_PROPERTY(qreal borderWidth MEMBER borderWidth)
    Q_PROPERTY(qreal radius MEMBER radius)
    Q_PROPERTY(vell::TextStyle label MEMBER label)
    Q_PROPERTY(QColor selectedLabelColor MEMBER selectedLabelColor)

public:
    QColor background, selectedFill, checkmark;
    qreal padding = 10;
    QColor borderColor;
    qreal borderWidth = 1;
    qreal radius = 12;
    TextStyle label;
    QColor selectedLabelColor;

    bool operator==(const ChipStyle&) const = default;
};

// vellTheme uses inverseSurface for the background, onInverseSurface for the text and
// inversePrimary for the action.
struct SnackBarStyle {
    Q_GADGET
    QML_VALUE_TYPE(snackBarStyle)
    Q_PROPERTY(bool floating MEMBER floating)
    Q_PROPERTY(QColor background MEMBER background)
    Q_PROPERTY(QColor text MEMBER text)
    Q_PROPERTY(QColor action MEMBER action)

public:
    bool floating = true;
    QColor background, text, action;

    bool operator==(const SnackBarStyle&) const = default;
};

// Dialogs and bottom sheets: a plain surface, never tinted by elevation.
struct SheetStyle {
    Q_GADGET
    QML_VALUE_TYPE(sheetStyle)
    Q_PROPERTY(QColor background MEMBER background)
    Q_PROPERTY(qreal radius MEMBER radius)

public:
    QColor background;
    // 28 matches what vellTheme passes for both the dialog and the bottom sheet.
    qreal radius = 28;

    bool operator==(const SheetStyle&) const = default;
};

// Text-editing colours: vellTheme sets cursor and handle to primary, and selection to primary at
// alpha 64.
struct SelectionStyle {
    Q_GADGET
    QML_VALUE_TYPE(selectionStyle)
    Q_PROPERTY(QColor cursor MEMBER cursor)
    Q_PROPERTY(QColor selection MEMBER selection)
    Q_PROPERTY(QColor handle MEMBER handle)

public:
    QColor cursor, selection, handle;

    bool operator==(const SelectionStyle&) const = default;
};

// 24 pixels by default, the same size vellTheme sets, with onSurfaceVariant as the colour.
struct IconStyle {
    Q_GADGET
    QML_VALUE_TYPE(iconStyle)
    Q_PROPERTY(qreal size MEMBER size)
    Q_PROPERTY(QColor color MEMBER color)

public:
    qreal size = 24;
    QColor color;

    bool operator==(const IconStyle&) const = default;
};

// The whole theme, with one member per area; QML reaches nested values by path, such as
// filledButton.label.size.
struct VellTheme {
    Q_GADGET
    QML_VALUE_TYPE(vellTheme)
    Q_PROPERTY(vell::ColorScheme colors MEMBER colors)
    Q_PROPERTY(QColor pageBackground MEMBER pageBackground)
    Q_PROPERTY(vell::TextTheme text MEMBER text)
    Q_PROPERTY(vell::IconStyle icon MEMBER icon)
    Q_PROPERTY(vell::TitleBarStyle titleBar MEMBER titleBar)
    Q_PROPERTY(vell::DividerStyle divider MEMBER divider)
    Q_PROPERTY(vell::FocusRingStyle focusRing MEMBER focusRing)
    Q_PROPERTY(vell::ButtonStyle filledButton MEMBER filledButton)
    Q_PROPERTY(vell::ButtonStyle outlinedButton MEMBER outlinedButton)
    Q_PROPERTY(vell::ButtonStyle textButton MEMBER textButton)
    Q_PROPERTY(vell::TextFieldStyle textField MEMBER textField)
    Q_PROPERTY(vell::ListRowStyle listRow MEMBER listRow)
    Q_PROPERTY(vell::NavigationStyle bottomBar MEMBER bottomBar)
    Q_PROPERTY(vell::NavigationStyle rail MEMBER rail)
    Q_PROPERTY(vell::ChipStyle chip MEMBER chip)
    Q_PROPERTY(vell::SnackBarStyle snackBar MEMBER snackBar)
    Q_PROPERTY(vell::SheetStyle dialog MEMBER dialog)
    Q_PROPERTY(vell::SheetStyle bottomSheet MEMBER bottomSheet)
    Q_PROPERTY(vell::SelectionStyle selection MEMBER selection)

public:
    // Keeps the colours the rest were built from, so QML can read roles that no control style
    // copies.
    ColorScheme colors;
    QColor pageBackground;
    TextTheme text;
    IconStyle icon;
    TitleBarStyle titleBar;
    DividerStyle divider;
    FocusRingStyle focusRing;
    // Three kinds share one ButtonStyle type and differ only in which fields vellTheme sets.
    ButtonStyle filledButton, outlinedButton, textButton;
    TextFieldStyle textField;
    ListRowStyle listRow;
    // Two instances of one style, built by the same helper with a different extent and label
    // weight.
    NavigationStyle bottomBar, rail;
    ChipStyle chip;
    SnackBarStyle snackBar;
    // The dialog and the bottom sheet are set identically, to surface with radius 28.
    SheetStyle dialog, bottomSheet;
    // Holds colours only, all taken from primary.
    SelectionStyle selection;

    // Member-wise over every nested style, so a rebuilt theme differs from the old one if any
    // colour, size or label changed.
    bool operator==(const VellTheme&) const = default;
};

// Built fresh on each call; light and dark differ only in their colours.
VellTheme vellTheme(bool dark = false);

} // namespace vell
