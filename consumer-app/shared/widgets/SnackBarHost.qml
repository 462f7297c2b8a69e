import QtQuick
import VellVPN

// Holds the pages below it and shows short messages floating over their bottom edge, one at a
// time; a new message replaces the one shown. Pages find it by walking up their parents
// (pages.js: snackBarHostOf). The message is announced as an alert.
Item {
    id: host

    default property alias content: holder.data
    readonly property string message: bar.visible ? label.text : ""

    function showSnackBar(text, durationMs) {
        label.text = text
        bar.visible = true
        timer.interval = durationMs
        timer.restart()
    }

    Item {
        id: holder
        anchors.fill: parent
    }

    Rectangle {
        id: bar
        objectName: "snack-bar"
        visible: false
        z: 10
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        width: Math.min(parent.width - 32, 560)
        height: label.implicitHeight + 28
        radius: 8
        color: Theme.snackBar.background
        Accessible.role: Accessible.AlertMessage
        Accessible.name: label.text

        StyledText {
            id: label
            objectName: "snack-bar-text"
            anchors.verticalCenter: parent.verticalCenter
            x: 16
            width: parent.width - 32
            color: Theme.snackBar.text
            Accessible.ignored: true
        }
    }

    Timer {
        id: timer
        objectName: "snack-bar-timer"
        onTriggered: bar.visible = false
    }
}
