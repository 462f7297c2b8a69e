import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VellVPN

// The outlined card that holds most page content. It adds no padding; its content is clipped
// to the rounded shape. Pages may change its fill and border (a selected row), and such
// changes animate; a switch of the theme does not.
Control {
    id: card

    default property alias child: card.contentItem
    property color fill: Theme.colors.surface
    property color borderColor: Theme.colors.outlineVariant
    property real borderWidth: 1
    // What the card sits on: the clipped corners are painted in it.
    property color backdrop: Theme.pageBackground

    Layout.fillWidth: true
    padding: 0

    background: Rectangle {
        objectName: "surface-background"
        radius: 20
        color: card.fill

        Behavior on color {
            enabled: !Theme.switching
            ColorAnimation { duration: 200 }
        }
    }

    RoundedFrame {
        objectName: "surface-frame"
        anchors.fill: parent
        z: 1
        radius: 20
        backdrop: card.backdrop
        borderColor: card.borderColor
        borderWidth: card.borderWidth

        Behavior on borderColor {
            enabled: !Theme.switching
            ColorAnimation { duration: 200 }
        }
        Behavior on borderWidth {
            NumberAnimation { duration: 200 }
        }
    }
}
