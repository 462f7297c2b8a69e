import QtQuick
import VellVPN

// The settings page before and after consent, while a connection operation runs, and with each
// of its dialogs open.
PageBody {
    id: scene

    property var shotStates: ["before-consent", "after-consent", "busy", "help", "repair",
        "delete"]

    implicitHeight: screen.implicitHeight

    function dialog(key) {
        for (let i = 0; i < screen.data.length; ++i) {
            if (screen.data[i].objectName === key)
                return screen.data[i]
        }
        return null
    }
    function show(key) {
        for (const other of ["help-dialog", "repair-dialog", "delete-dialog"])
            dialog(other).close()
        if (key !== "")
            dialog(key).ask(null)
    }

    states: [
        State {
            name: "before-consent"
            PropertyChanges { target: scene.controller; disclosureAccepted: false }
            StateChangeScript { script: scene.show("") }
        },
        State {
            name: "after-consent"
            StateChangeScript { script: scene.show("") }
        },
        State {
            name: "busy"
            PropertyChanges { target: scene.controller; busy: true }
            StateChangeScript { script: scene.show("") }
        },
        State {
            name: "help"
            StateChangeScript { script: scene.show("help-dialog") }
        },
        State {
            name: "repair"
            StateChangeScript { script: scene.show("repair-dialog") }
        },
        State {
            name: "delete"
            StateChangeScript { script: scene.show("delete-dialog") }
        }
    ]

    readonly property QtObject controller: QtObject {
        property string appearanceName: "dark"
        property string appearanceTitle: "Dark"
        property string personaTitle: "Gaming"
        property bool disclosureAccepted: true
        property bool busy: false
        property bool usesPrivilegedDesktopHelper: true
        property string supportEmail: "support@vellvpn.invalid"
        property string versionLine: "VellVPN 0.4.2"
    }

    SettingsScreen {
        id: screen
        controller: scene.controller
    }
}
