import QtQuick
import VellVPN

// Holds the pages below it and shows short messages floating over the bottom edge of their
// content, one at a time; a new message replaces the one shown. Pages find it by walking up
// their parents (pages.js: snackBarHostOf). The message is announced as an alert.
Item {
    id: host

    default property alias content: holder.data
    readonly property string message: bar.visible ? label.text : ""
    // The item whose content the messages float over, centred on it and above its bottom edge
    // (the shell's content, beside the rail and above the bottom bar); the whole host when null.
    property Item area: null
    readonly property rect _place: area ? area.parent.mapToItem(host, area.x, area.y, area.width,
                                                                area.height)
                                        : Qt.rect(0, 0, width, height)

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
        x: host._place.x + (host._place.width - width) / 2
        y: host._place.y + host._place.height - 16 - height
        width: Math.min(host._place.width - 32, 560)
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
