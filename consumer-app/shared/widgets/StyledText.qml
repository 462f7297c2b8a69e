import QtQuick
import QtQuick.Controls
import VellVPN

// Text in one of the theme's styles (Theme.text.titleMedium, …), which brings its own colour.
// Without a style it is plain text: body medium in the colour its surroundings give, on surface
// on a page and the tone's foreground in a notice card.
Label {
    id: label

    property var textStyle: null
    readonly property var effectiveStyle: textStyle ? textStyle : Theme.text.bodyMedium

    font.pixelSize: effectiveStyle.size
    font.weight: effectiveStyle.weight
    font.letterSpacing: effectiveStyle.letterSpacing
    lineHeightMode: Text.FixedHeight
    lineHeight: Math.round(effectiveStyle.size * effectiveStyle.lineHeight)
    color: textStyle ? textStyle.color : palette.windowText
    wrapMode: Text.Wrap
}
