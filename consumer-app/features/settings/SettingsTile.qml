import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VellVPN

// One row of a settings card: a leading icon, a title, an optional subtitle and a trailing
// icon (a chevron for a page, open-in-new for another program). A disabled tile shows dimmed
// and ignores presses, also from assistive technology.
AbstractButton {
    id: tile

    property string iconName
    property string title
    property string subtitle
    property string trailingIcon: "outlined/chevron_right"

    readonly property var style: Theme.listRow

    Layout.fillWidth: true
    leftPadding: style.horizontalPadding
    rightPadding: style.horizontalPadding
    topPadding: style.minimumVerticalPadding + style.verticalPadding
    bottomPadding: style.minimumVerticalPadding + style.verticalPadding
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: subtitle
    Accessible.onPressAction: {
        if (tile.enabled)
            tile.clicked()
    }

    contentItem: RowLayout {
        spacing: 16
        opacity: tile.enabled ? 1 : 0.38

        VectorIcon {
            objectName: "tile-icon"
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 24
            implicitHeight: 24
            name: tile.iconName
            size: 24
            color: tile.style.iconColor
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            StyledText {
                objectName: "tile-title"
                Layout.fillWidth: true
                text: tile.title
                textStyle: Theme.text.bodyLarge
                color: tile.style.textColor
                Accessible.ignored: true
            }

            StyledText {
                objectName: "tile-subtitle"
                Layout.fillWidth: true
                visible: text !== ""
                text: tile.subtitle
                color: Theme.colors.onSurfaceVariant
                Accessible.ignored: true
            }
        }

        VectorIcon {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 24
            implicitHeight: 24
            visible: tile.trailingIcon !== ""
            name: tile.trailingIcon
            size: tile.trailingIcon === "outlined/open_in_new" ? 20 : 24
            color: tile.style.iconColor
        }
    }

    background: Rectangle {
        color: Theme.colors.onSurface
        opacity: !tile.enabled ? 0 : tile.down ? 0.1 : tile.hovered || tile.visualFocus ? 0.05 : 0
    }
}
