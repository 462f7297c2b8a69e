import QtQuick
import QtQuick.Controls
import VellVPN

// The theme's filled button, with an optional icon before its label. Pressable by assistive
// technology.
Button {
    id: button

    property string iconName: ""
    property real iconSize: 22
    readonly property var style: Theme.filledButton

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
    Accessible.onPressAction: if (button.enabled) button.clicked()

    // No ids inside: the content item is deferred. Its one child is the centred row.
    contentItem: Item {
        implicitWidth: children[0].implicitWidth
        implicitHeight: children[0].implicitHeight
        opacity: button.enabled ? 1 : 0.38

        Row {
            anchors.centerIn: parent
            spacing: 8

            VectorIcon {
                objectName: "button-icon"
                anchors.verticalCenter: parent.verticalCenter
                visible: button.iconName !== ""
                width: button.iconSize
                height: button.iconSize
                name: button.iconName
                size: button.iconSize
                color: button.style.foreground
            }

            Label {
                objectName: "button-label"
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font: button.font
                color: button.style.foreground
            }
        }
    }

    background: Rectangle {
        radius: button.style.radius < 0 ? height / 2 : button.style.radius
        color: button.style.background
        opacity: button.enabled ? 1 : 0.38

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: button.style.foreground
            opacity: button.down ? 0.12 : button.hovered ? 0.08 : 0
        }
    }

    FocusRing {
        controlRadius: button.style.radius < 0 ? button.height / 2 : button.style.radius
    }
}
