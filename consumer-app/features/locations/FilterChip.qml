import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtQuick.Layouts
import VellVPN

// One category filter of the locations page. Exactly one chip of the group is selected; tapping
// any chip, the selected one too, selects it.
T.RadioButton {
    id: chip

    property bool selected: false
    readonly property var look: Theme.chip

    objectName: LocationsTexts.filterKeyPrefix + text
    padding: look.padding
    leftPadding: selected ? 8 : 16
    rightPadding: 16
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    checkable: false
    autoExclusive: false
    checked: selected
    Accessible.role: Accessible.RadioButton
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()

    contentItem: RowLayout {
        spacing: 8

        VectorIcon {
            objectName: "chip-check"
            visible: chip.selected
            name: "outlined/check"
            size: 18
            color: chip.look.checkmark
        }

        Text {
            text: chip.text
            textFormat: Text.PlainText
            font.pixelSize: chip.look.label.size
            font.weight: chip.selected ? 600 : chip.look.label.weight
            color: chip.selected ? chip.look.selectedLabelColor : chip.look.label.color
        }
    }

    background: Rectangle {
        objectName: "chip-background"
        radius: chip.look.radius
        color: chip.selected ? chip.look.selectedFill : chip.look.background
        border.width: chip.selected ? 1.5 : chip.look.borderWidth
        border.color: chip.selected ? Theme.colors.primary : chip.look.borderColor

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.colors.onSurface
            opacity: chip.pressed ? 0.12 : (chip.hovered ? 0.08 : 0)
        }
    }

    FocusRing {
        controlRadius: chip.look.radius
    }
}
