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

    contentItem: Row {
        spacing: 8

        VectorIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.iconName !== ""
            name: button.iconName
            size: button.iconSize
            color: button.foreground
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font: button.font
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
