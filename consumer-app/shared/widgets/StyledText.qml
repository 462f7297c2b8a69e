import QtQuick
import QtQuick.Controls
import VellVPN

// Text in one of the theme's styles (Theme.text.titleMedium, …), which brings its own colour.
// Without a style it is body medium in the colour its surroundings give: on surface in the
// window and the tone's foreground in a notice card. Always plain text, since much of what it
// shows comes from outside the app (the catalog, the service's messages): markup in it is shown
// as it stands, never interpreted.
Label {
    id: label

    property var textStyle: null
    readonly property var effectiveStyle: textStyle ? textStyle : Theme.text.bodyMedium

    textFormat: Text.PlainText
    font.pixelSize: effectiveStyle.size
    font.weight: effectiveStyle.weight
    font.letterSpacing: effectiveStyle.letterSpacing
    lineHeightMode: Text.FixedHeight
    lineHeight: Math.round(effectiveStyle.size * effectiveStyle.lineHeight)
    color: textStyle ? textStyle.color : palette.windowText
    wrapMode: Text.Wrap
}
