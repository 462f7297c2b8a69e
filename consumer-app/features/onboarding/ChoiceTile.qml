import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtQuick.Layouts
import VellVPN

// One persona on the onboarding page: icon, title, subtitle and a radio mark, as a card.
T.RadioButton {
    id: tile

    property var choice: ({})
    property bool marked: false
    readonly property color accent: marked ? Theme.colors.primary : Theme.colors.onSurfaceVariant

    objectName: choice.name
    text: choice.title
    leftPadding: Theme.listRow.horizontalPadding
    rightPadding: Theme.listRow.horizontalPadding
    topPadding: Theme.listRow.minimumVerticalPadding
    bottomPadding: Theme.listRow.minimumVerticalPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    // The type carries the role: Qt 6.4 replaces a control's Accessible.role with its own.
    checkable: false
    autoExclusive: false
    checked: marked
    Accessible.role: Accessible.RadioButton
    Accessible.checkable: true
    Accessible.checked: marked
    Accessible.name: choice.title
    Accessible.description: choice.subtitle
    Accessible.selected: marked
    Accessible.onPressAction: if (enabled) clicked()

    contentItem: RowLayout {
        spacing: 16

        VectorIcon {
            name: tile.choice.icon
            color: tile.accent
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            StyledText {
                Layout.fillWidth: true
                text: tile.choice.title
                textStyle: Theme.text.titleMedium
            }

            StyledText {
                Layout.fillWidth: true
                text: tile.choice.subtitle
                textStyle: Theme.text.bodySmall
            }
        }

        VectorIcon {
            objectName: "radio"
            name: tile.marked ? "outlined/radio_button_checked" : "outlined/radio_button_unchecked"
            color: tile.accent
        }
    }

    background: Rectangle {
        objectName: "tile-background"
        radius: 18
        color: tile.marked ? Theme.colors.primaryContainer : Theme.colors.surface
        border.width: tile.marked ? 1.5 : 1
        border.color: tile.marked ? Theme.colors.primary : Theme.colors.outlineVariant

        Behavior on color {
            enabled: !Theme.switching
            ColorAnimation { duration: 200 }
        }
        Behavior on border.color {
            enabled: !Theme.switching
            ColorAnimation { duration: 200 }
        }
        Behavior on border.width {
            NumberAnimation { duration: 200 }
        }

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.colors.onSurface
            opacity: tile.pressed ? 0.1 : (tile.hovered ? 0.05 : 0)
        }
    }

    FocusRing {
        controlRadius: 18
    }
}
