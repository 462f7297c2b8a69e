pragma ComponentBehavior: Bound
import QtQuick
import VellVPN

// The wide layout's navigation: the wordmark at the top, the destinations below it, on a
// transparent background.
Item {
    id: rail

    property var destinations: []
    property int currentIndex: 0
    signal chosen(int index)

    implicitWidth: Math.max(Theme.rail.extent, wordmark.implicitWidth + 40)

    Wordmark {
        id: wordmark
        x: 20
        y: 28
        size: 24
    }
    Column {
        anchors.top: wordmark.bottom
        anchors.topMargin: 28
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12

        Repeater {
            model: rail.destinations

            NavigationItem {
                required property var modelData
                required property int index
                objectName: "rail-" + modelData.key
                anchors.horizontalCenter: parent.horizontalCenter
                style: Theme.rail
                text: modelData.label
                iconName: modelData.icon
                selectedIconName: modelData.selectedIcon
                selected: index === rail.currentIndex
                onClicked: rail.chosen(index)
            }
        }
    }
}
