import QtQuick
import VellVPN

// The large shield mark of the start-up view.
Rectangle {
    implicitWidth: 80
    implicitHeight: 80
    radius: 24
    color: Theme.colors.primaryContainer

    VectorIcon {
        objectName: "shield-icon"
        anchors.centerIn: parent
        name: "outlined/shield"
        size: 40
        color: Theme.colors.onPrimaryContainer
    }
}
