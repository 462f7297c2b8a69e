import QtQuick
import VellVPN
import VellVPN.Testing

// The settings page before and after consent, while a connection operation runs, and with each
// of its dialogs open, for a user of the gaming use with the dark appearance. The states are
// shown in this order; each moves the controller on from the one before.
PageBody {
    id: scene

    property var shotStates: ["before-consent", "after-consent", "busy", "help", "repair",
        "delete"]

    implicitHeight: screen.implicitHeight
    readonly property AppController controller: fixture.controller
    // What the current state waits for before it is drawn.
    property var settled: () => controller.choices.appearanceName === "dark"
    readonly property bool shotReady: controller.choices.initialized && !controller.catalog.loading && settled()

    property ControllerFixture fixture: ControllerFixture {
        Component.onCompleted: {
            storePersona("gaming")
            controller.initialize(() => controller.setAppearance("dark", null))
        }
    }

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
            StateChangeScript { script: scene.show("") }
        },
        State {
            name: "after-consent"
            StateChangeScript {
                script: {
                    scene.settled = () => scene.controller.choices.disclosureAccepted
                    scene.controller.acceptDisclosure(null)
                    scene.show("")
                }
            }
        },
        State {
            name: "busy"
            StateChangeScript {
                script: {
                    scene.settled = () => scene.controller.connection.busy
                    scene.fixture.report("connecting")
                    scene.show("")
                }
            }
        },
        State {
            name: "help"
            StateChangeScript {
                script: {
                    scene.settled = () => !scene.controller.connection.busy
                    scene.fixture.report("disconnected")
                    scene.show("help-dialog")
                }
            }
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

    SettingsScreen {
        id: screen
        controller: scene.controller
    }
}
