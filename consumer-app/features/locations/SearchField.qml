import QtQuick
import QtQuick.Controls
import VellVPN

// The locations search: a search icon in front and, while it holds text, a clear button.
TextField {
    id: field

    readonly property var look: Theme.textField

    leftPadding: look.padding + 24 + 12
    rightPadding: text.length > 0 ? look.padding + 32 : look.padding
    topPadding: look.padding
    bottomPadding: look.padding
    font.pixelSize: Theme.text.bodyLarge.size
    color: Theme.colors.onSurface
    placeholderTextColor: look.hintColor
    selectionColor: Theme.selection.selection
    selectedTextColor: Theme.colors.onSurface
    Accessible.name: placeholderText

    background: Rectangle {
        objectName: "search-background"
        implicitHeight: 56
        radius: field.look.radius
        color: field.look.fill
        border.width: field.activeFocus ? field.look.focusedBorderWidth : field.look.borderWidth
        border.color: field.activeFocus ? field.look.focusedBorderColor : field.look.borderColor
    }

    VectorIcon {
        x: field.look.padding
        anchors.verticalCenter: parent.verticalCenter
        name: "outlined/search"
        size: 24
        color: field.look.iconColor
    }

    AbstractButton {
        id: clear
        objectName: "clear-search"
        visible: field.text.length > 0
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 48
        implicitHeight: 48
        focusPolicy: Qt.TabFocus
        Accessible.role: Accessible.Button
        Accessible.name: LocationsTexts.clearSearch
        Accessible.onPressAction: if (enabled) clicked()
        onClicked: field.clear()

        PlainToolTip {
            visible: clear.hovered || clear.visualFocus
            text: LocationsTexts.clearSearch
        }

        contentItem: Item {
            VectorIcon {
                anchors.centerIn: parent
                name: "outlined/close"
                size: 20
                color: field.look.iconColor
            }
        }

        background: Rectangle {
            radius: width / 2
            color: Theme.colors.onSurface
            opacity: clear.pressed ? 0.12 : (clear.hovered ? 0.08 : 0)
        }

        FocusRing {
            inside: true
            controlRadius: clear.width / 2
        }
    }
}
