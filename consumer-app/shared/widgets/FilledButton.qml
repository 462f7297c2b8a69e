import QtQuick
import QtQuick.Controls
import VellVPN

// The theme's filled button, for a page's main action; an optional icon precedes the label.
Button {
    id: button

    property string iconName: ""
    property real iconSize: 22
    readonly property var style: Theme.filledButton
    readonly property color foreground: enabled ? style.foreground : disabledForeground
    readonly property color disabledForeground: Qt.rgba(Theme.colors.onSurface.r,
                                                        Theme.colors.onSurface.g,
                                                        Theme.colors.onSurface.b, 0.38)

    implicitWidth: Math.max(style.minimumWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(style.minimumHeight,
                             implicitContentHeight + topPadding + bottomPadding)
    leftPadding: style.horizontalPadding
    rightPadding: style.horizontalPadding
    topPadding: style.verticalPadding
    bottomPadding: style.verticalPadding
    font.pixelSize: style.label.size
    font.weight: style.label.weight
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()

    // The label is centred with the icon before it: the label's left padding makes room for
    // the icon, so text and icon together sit in the middle.
    contentItem: Label {
        leftPadding: button.iconName !== "" ? button.iconSize + 8 : 0
        text: button.text
        font: button.font
        color: button.foreground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter

        VectorIcon {
            x: parent.leftPadding + (parent.width - parent.leftPadding - parent.contentWidth) / 2
               - width - 8
            anchors.verticalCenter: parent.verticalCenter
            visible: button.iconName !== ""
            name: button.iconName
            size: button.iconSize
            color: button.foreground
        }
    }

    background: Rectangle {
        radius: button.style.radius
        color: button.enabled ? button.style.background
                              : Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g,
                                        Theme.colors.onSurface.b, 0.12)

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: button.style.foreground
            opacity: button.pressed ? 0.12 : button.hovered || button.visualFocus ? 0.08 : 0
        }
    }
}
