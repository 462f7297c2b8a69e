import QtQuick
import VellVPN
import VellVPN.Testing

// The appearance dialog over a page, the current choice (dark) marked.
Item {
    id: scene

    property var dialog: null
    readonly property bool shotReady: dialog !== null && dialog.opened

    implicitHeight: 600

    property ControllerFixture fixture: ControllerFixture {
        Component.onCompleted: controller.initialize(() => {
            controller.setAppearance("dark", () => {
                scene.dialog = SettingsPages.showAppearanceChooser(page, controller)
            })
        })
    }

    Rectangle {
        id: page
        anchors.fill: parent
        color: Theme.pageBackground
    }
}
