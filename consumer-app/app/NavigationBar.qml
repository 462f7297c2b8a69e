pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import VellVPN

// The narrow layout's navigation along the bottom of the window.
Rectangle {
    id: bar

    property var destinations: []
    property int currentIndex: 0
    signal chosen(int index)

    implicitHeight: Theme.bottomBar.extent
    color: Theme.bottomBar.background

    RowLayout {
        anchors.fill: parent
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 0

        Repeater {
            model: bar.destinations

            NavigationItem {
                required property var modelData
                required property int index
                objectName: "bar-" + modelData.key
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                style: Theme.bottomBar
                text: modelData.label
                iconName: modelData.icon
                selectedIconName: modelData.selectedIcon
                selected: index === bar.currentIndex
                onClicked: bar.chosen(index)
            }
        }
    }
}
