import QtQuick
import VellVPN
import "../../qml"

// The appearance dialog over a page, the current choice (dark) marked.
Item {
    id: scene

    property var dialog: null
    readonly property bool shotReady: dialog !== null && dialog.opened

    implicitHeight: 600

    ScriptedController {
        id: controller
        appearanceName: "dark"
    }

    Rectangle {
        id: page
        anchors.fill: parent
        color: Theme.pageBackground
    }

    // Opened once the scene is in its window.
    Timer {
        running: true
        interval: 0
        onTriggered: scene.dialog = SettingsPages.showAppearanceChooser(page, controller)
    }
}
