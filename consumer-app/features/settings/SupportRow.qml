import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VellVPN

// The support address in the About card: laid out like a list row, but not pressable; the
// address can be selected and copied.
Control {
    id: row

    property string address

    Layout.fillWidth: true
    objectName: "support"
    horizontalPadding: Theme.listRow.horizontalPadding
    verticalPadding: Theme.listRow.rowVerticalPadding
    // Only a frame: assistive technology reads the label and the address inside it.
    Accessible.ignored: true

    contentItem: RowLayout {
        spacing: 16

        VectorIcon {
            objectName: "support-icon"
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 24
            implicitHeight: 24
            name: "outlined/chat_bubble_outline"
            size: 24
            color: Theme.listRow.iconColor
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            StyledText {
                Layout.fillWidth: true
                text: SettingsScreenTexts.support
                textStyle: Theme.text.bodyLarge
                color: Theme.listRow.textColor
                Accessible.name: text
            }
            TextEdit {
                objectName: "support-address"
                Layout.fillWidth: true
                text: row.address
                readOnly: true
                selectByMouse: true
                selectByKeyboard: true
                wrapMode: TextEdit.Wrap
                color: Theme.colors.onSurfaceVariant
                selectionColor: Theme.selection.selection
                selectedTextColor: Theme.colors.onSurface
                font.pixelSize: Theme.text.bodyMedium.size
                font.weight: Theme.text.bodyMedium.weight
                Accessible.role: Accessible.EditableText
                Accessible.name: SettingsScreenTexts.support
                Accessible.description: text
            }
        }
    }
}
