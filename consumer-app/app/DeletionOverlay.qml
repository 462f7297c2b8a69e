import QtQuick
import QtQuick.Layouts
import VellVPN

// Locks the covered view while installation data is deleted: the view is disabled, so neither
// pointer nor keyboard input reaches it (a pointer-only blocker would let Space press a focused
// button), and a layer covers it with the progress and its announcement.
Item {
    id: overlay

    property bool deleting: false
    // The window was asked to close during the deletion; it closes when the deletion ends.
    property bool closing: false
    default property alias content: covered.data

    Item {
        id: covered
        objectName: "deletion-covered"
        anchors.fill: parent
        enabled: !overlay.deleting
    }

    FocusScope {
        id: layer
        objectName: "deletion-layer"
        anchors.fill: parent
        visible: overlay.deleting
        focus: overlay.deleting
        Keys.onPressed: event => event.accepted = true

        Rectangle {
            anchors.fill: parent
            color: Theme.colors.surface
            opacity: 0.97
        }
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
            onWheel: wheel => wheel.accepted = true
        }
        ColumnLayout {
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 480)
            spacing: 24

            ProgressRing {
                Layout.alignment: Qt.AlignHCenter
                strokeWidth: 2
            }
            Announcement {
                objectName: "deletion-text"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: ShellTexts.deleting
            }
            Announcement {
                objectName: "deletion-closing"
                Layout.fillWidth: true
                visible: overlay.closing
                horizontalAlignment: Text.AlignHCenter
                text: overlay.closing ? ShellTexts.closingAfterDeletion : ""
                textStyle: Theme.text.bodySmall
            }
        }
    }
}
