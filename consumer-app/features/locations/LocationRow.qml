import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VellVPN

// One location of the catalog as a card: flag, city, place and availability, and a check mark
// when it is the chosen one. Its properties are the roles of an EndpointModel row.
AbstractButton {
    id: row

    required property string endpointId
    required property string city
    required property string countryCode
    required property string place
    required property string availability
    required property bool selected
    // Whether changes of fill and border animate; off while a list reuses the row for another
    // location, which is not a change of this one.
    property bool animated: true

    objectName: endpointId
    leftPadding: Theme.listRow.horizontalPadding
    rightPadding: Theme.listRow.horizontalPadding
    topPadding: Theme.listRow.minimumVerticalPadding
    bottomPadding: Theme.listRow.minimumVerticalPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Accessible.role: Accessible.Button
    Accessible.name: city
    Accessible.description: place + ", " + availability
    Accessible.selected: selected
    Accessible.onPressAction: if (enabled) clicked()

    contentItem: RowLayout {
        spacing: 16
        opacity: row.enabled ? 1 : 0.38

        CountryFlag {
            countryCode: row.countryCode
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0

            StyledText {
                objectName: "row-city"
                Layout.fillWidth: true
                text: row.city
                textStyle: Theme.text.titleMedium
            }

            StyledText {
                objectName: "row-place"
                Layout.fillWidth: true
                Layout.topMargin: 3
                text: row.place
                textStyle: Theme.text.bodySmall
            }

            StyledText {
                objectName: "row-availability"
                Layout.fillWidth: true
                text: row.availability
                textStyle: Theme.text.bodySmall
            }
        }

        VectorIcon {
            objectName: row.selected ? "row-check" : "row-chevron"
            name: row.selected ? "filled/check_circle" : "outlined/chevron_right"
            size: row.selected ? 23 : 21
            color: row.selected ? Theme.colors.primary : Theme.colors.onSurfaceVariant
        }
    }

    background: Rectangle {
        objectName: "row-background"
        radius: 18
        color: row.selected ? Theme.colors.primaryContainer : Theme.colors.surface
        border.width: row.selected ? 1.5 : 1
        border.color: row.selected ? Theme.colors.primary : Theme.colors.outlineVariant

        Behavior on color {
            enabled: row.animated && !Theme.switching
            ColorAnimation { duration: 200 }
        }
        Behavior on border.color {
            enabled: row.animated && !Theme.switching
            ColorAnimation { duration: 200 }
        }
        Behavior on border.width {
            enabled: row.animated
            NumberAnimation { duration: 200 }
        }

        // The state layer of a pressed or hovered row, inside the rounded shape.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.colors.onSurface
            opacity: row.pressed ? 0.1 : (row.hovered ? 0.05 : 0)
        }
    }

    FocusRing {
        controlRadius: 18
    }
}
