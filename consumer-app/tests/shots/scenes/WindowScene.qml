import QtQuick
import VellVPN
import VellVPN.Testing

// The window's content as the app shows it (shell, real screens, page stack and message area)
// through a first run: the disclosure, onboarding, home before and after connecting, and
// settings. The states are shown in this order; each moves the controller on from the one
// before.
Item {
    id: scene

    readonly property var shotStates: ["disclosure", "onboarding", "home", "connected",
        "settings"]
    readonly property var controller: fixture.controller
    // What the current state waits for before it is drawn.
    property var settled: () => frame.shell.content === "disclosure"
    readonly property bool shotReady: controller.initialized && !controller.loading && settled()

    // The window's own size.
    implicitHeight: 760

    property ControllerFixture fixture: ControllerFixture {}

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }
    AppFrame {
        id: frame
        anchors.fill: parent
        controller: scene.controller
    }

    states: [
        State {
            name: "disclosure"
        },
        State {
            name: "onboarding"
            StateChangeScript {
                script: {
                    scene.settled = () => frame.shell.content === "onboarding"
                    scene.controller.acceptDisclosure(null)
                }
            }
        },
        State {
            name: "home"
            StateChangeScript {
                script: {
                    scene.settled = () => frame.shell.content === "main"
                                    && scene.controller.selectedEndpoint !== null
                    scene.controller.completeOnboarding("gaming", null)
                }
            }
        },
        State {
            name: "connected"
            StateChangeScript {
                script: {
                    scene.settled = () => scene.controller.statusEstablished
                    scene.fixture.report("connected")
                }
            }
        },
        State {
            name: "settings"
            StateChangeScript {
                script: {
                    scene.settled = () => true
                    frame.shell._pageIndex = 2
                }
            }
        }
    ]
}
