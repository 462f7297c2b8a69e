import QtQuick
import VellVPN

// What the window holds: the page stack with the shell at its bottom and the window's message
// area over it, under the deletion lock.
DeletionOverlay {
    id: frame

    required property AppController controller
    readonly property alias shell: shell
    property alias homePage: shell.homePage
    property alias locationsPage: shell.locationsPage
    property alias settingsPage: shell.settingsPage
    property alias onboardingPage: shell.onboardingPage

    deleting: controller.access.deleting
    // Text without a style of its own takes the theme's colour anywhere in the window, the
    // deletion layer included (the toolkit's default is black in either theme).
    palette.windowText: Theme.colors.onSurface

    SnackBarHost {
        objectName: "message-area"
        anchors.fill: parent
        // Over the shell, messages keep to its content; a page on top has the whole window.
        area: stack.currentItem === shell ? shell.messageArea : null

        PageStack {
            id: stack
            anchors.fill: parent
            initialItem: shell
        }
    }
    Root {
        id: shell
        controller: frame.controller
    }
    KeyboardSupport {}
}
