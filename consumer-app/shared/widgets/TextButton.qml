import QtQuick
import QtQuick.Controls
import VellVPN

// The theme's text button: a secondary action or a link to a page.
Button {
    id: button

    readonly property var style: Theme.textButton
    readonly property color foreground: enabled ? style.foreground
                                                : Qt.rgba(Theme.colors.onSurface.r,
                                                          Theme.colors.onSurface.g,
                                                          Theme.colors.onSurface.b, 0.38)

    implicitWidth: Math.max(style.minimumWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(style.minimumHeight,
                             implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 12
    rightPadding: 12
    font.pixelSize: style.label.size
    font.weight: style.label.weight
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()

    contentItem: Label {
        text: button.text
        font: button.font
        color: button.foreground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        radius: button.height / 2
        color: button.style.foreground
        opacity: button.pressed ? 0.12 : button.hovered || button.visualFocus ? 0.08 : 0
    }
}
