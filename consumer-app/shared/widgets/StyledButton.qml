import QtQuick
import QtQuick.Controls
import VellVPN

// A button in one of the theme's button styles: Theme.filledButton (the default),
// Theme.outlinedButton or Theme.textButton. Assistive technology can press it (the plain
// Button's press action does nothing in Qt 6.4).
Button {
    id: button

    property var look: Theme.filledButton
    readonly property color foreground: enabled ? look.foreground : Theme.colors.onSurface

    leftPadding: look.horizontalPadding
    rightPadding: look.horizontalPadding
    topPadding: look.verticalPadding
    bottomPadding: look.verticalPadding
    implicitWidth: Math.max(look.minimumWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(look.minimumHeight,
                             implicitContentHeight + topPadding + bottomPadding)
    Accessible.onPressAction: if (enabled) clicked()

    contentItem: Text {
        text: button.text
        font.pixelSize: button.look.label.size
        font.weight: button.look.label.weight
        font.letterSpacing: button.look.label.letterSpacing
        color: button.foreground
        opacity: button.enabled ? 1 : 0.38
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        objectName: "button-background"
        radius: button.look.radius < 0 ? height / 2 : button.look.radius
        // Text and outlined buttons have no fill (their style leaves it unset).
        color: !button.look.background.valid ? "transparent"
               : button.enabled ? button.look.background
               : Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g,
                         Theme.colors.onSurface.b, 0.12)
        border.width: button.look.borderWidth
        border.color: button.look.borderColor

        // The state layer of a pressed, hovered or focused button.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: button.look.foreground
            opacity: button.pressed ? 0.12 : (button.hovered || button.visualFocus ? 0.08 : 0)
        }
    }
}
