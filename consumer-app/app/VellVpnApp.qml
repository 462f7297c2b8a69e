import QtQuick
import QtQuick.Controls
import VellVPN

// The app's window: title, theme and the page stack with the shell at its bottom, all under the
// deletion lock. With a tray (closeHides) a close only hides the window, and the app runs on.
// Otherwise a close during a deletion waits until the deletion has ended, so the service's
// deletion and the local clear are never cut apart.
ApplicationWindow {
    id: app

    required property AppController controller
    property bool closeHides: false
    property bool _closeAfterDeletion: false

    title: ShellTexts.appTitle
    width: 1100
    height: 760
    minimumWidth: 360
    minimumHeight: 480
    visible: true
    color: Theme.pageBackground

    onClosing: close => {
        if (app.closeHides) {
            close.accepted = false;
            app.hide();
            return;
        }
        if (!app.controller.access.deleting)
            return;
        close.accepted = false;
        app._closeAfterDeletion = true;
    }

    SystemColorScheme {
        id: systemScheme
    }
    Binding {
        target: Theme
        property: "systemDark"
        value: systemScheme.dark
    }
    Binding {
        target: Theme
        property: "appearance"
        value: app.controller.choices.appearanceName
    }
    Connections {
        target: app.controller.access
        function onDeletingChanged() {
            if (app._closeAfterDeletion && !app.controller.access.deleting)
                closeLater.start();
        }
    }
    // Closes once the deletion's announcement has been delivered.
    Timer {
        id: closeLater
        interval: 0
        onTriggered: app.close()
    }

    AppFrame {
        anchors.fill: parent
        controller: app.controller
        closing: app._closeAfterDeletion
    }
}
