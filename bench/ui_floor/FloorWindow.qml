import QtQuick
import QtQuick.Controls

// As large as the app's window, so both draw the same number of pixels.
Window {
    width: 1100
    height: 760
    visible: true
    title: "floor"

    Column {
        anchors.centerIn: parent
        spacing: 12

        Label {
            text: "A minimal Qt Quick window"
        }
        Button {
            text: "Press"
        }
        TextField {
            placeholderText: "Type here"
        }
    }
}
