import QtQuick
import QtQuick.Controls
import VellVPN

// The theme's text button: a label in the primary colour without a fill. Pressable by assistive
// technology.
Button {
    id: button

    readonly property var style: Theme.textButton

    implicitWidth: Math.max(style.minimumWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(style.minimumHeight,
                             implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    font.pixelSize: Theme.text.labelLarge.size
    font.weight: Theme.text.labelLarge.weight
    Accessible.name: text
    Accessible.onPressAction: if (button.enabled) button.clicked()

    contentItem: Label {
        objectName: "button-label"
        textFormat: Text.PlainText
        text: button.text
        font: button.font
        color: button.style.foreground
        opacity: button.enabled ? 1 : 0.38
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
    }

    background: Rectangle {
        radius: height / 2
        color: button.style.foreground
        opacity: button.down ? 0.12 : button.hovered ? 0.08 : 0
    }

    FocusRing {
        controlRadius: button.height / 2
    }
}
