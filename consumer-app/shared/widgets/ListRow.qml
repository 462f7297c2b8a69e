import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VellVPN

// One pressable row of a card: a leading item (the default content), a title, an optional
// subtitle and a trailing icon (a chevron for a page, open-in-new for another program).
// Assistive technology reads it as a button named by its title; a disabled row shows dimmed and
// ignores presses, also from assistive technology.
AbstractButton {
    id: row

    default property alias leading: leadingSlot.data
    property string title
    property string subtitle
    property string trailingIcon: "outlined/chevron_right"
    property var titleStyle: Theme.text.titleMedium

    readonly property var style: Theme.listRow

    Layout.fillWidth: true
    implicitWidth: leftPadding + rightPadding + content.implicitWidth
    implicitHeight: topPadding + bottomPadding + content.implicitHeight
    contentItem: null
    horizontalPadding: style.horizontalPadding
    verticalPadding: style.rowVerticalPadding
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: subtitle
    Accessible.onPressAction: if (row.enabled) row.clicked()

    // A plain child rather than the deferred content item, so the slot can have an id.
    RowLayout {
        id: content
        x: row.leftPadding
        y: row.topPadding
        width: row.width - row.leftPadding - row.rightPadding
        height: row.height - row.topPadding - row.bottomPadding
        spacing: 16
        opacity: row.enabled ? 1 : 0.38

        Item {
            id: leadingSlot
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
            Layout.alignment: Qt.AlignVCenter
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            StyledText {
                objectName: "row-title"
                Layout.fillWidth: true
                text: row.title
                textStyle: row.titleStyle
                color: row.style.textColor
                Accessible.ignored: true
            }

            StyledText {
                objectName: "row-subtitle"
                Layout.fillWidth: true
                visible: text !== ""
                text: row.subtitle
                color: Theme.colors.onSurfaceVariant
                Accessible.ignored: true
            }
        }

        VectorIcon {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 24
            implicitHeight: 24
            visible: row.trailingIcon !== ""
            name: row.trailingIcon
            size: row.trailingIcon === "outlined/open_in_new" ? 20 : 24
            color: row.style.iconColor
        }
    }

    background: Rectangle {
        color: Theme.colors.onSurface
        opacity: !row.enabled ? 0 : row.down ? 0.1 : row.hovered ? 0.05 : 0
    }

    // Inside the row: the card around it clips to its rounded shape.
    FocusRing {
        inside: true
        controlRadius: 16
    }
}
