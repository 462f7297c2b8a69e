import QtQuick
import VellVPN
import VellVPN.Testing

// The shell in each of its contents, with simple pages in its main slots. The states are shown
// in this order; each moves the controller on from the one before, and none is left waiting.
Item {
    id: scene

    readonly property var shotStates: ["startup", "disclosure", "deleting", "main"]
    readonly property var controller: fixture.controller
    // What the current state waits for before it is drawn.
    property var settled: () => frame.shell !== null && !controller.initialized
    readonly property bool shotReady: settled()

    // The start-up waits for the back end's first status; the shell starts once that is held.
    property ControllerFixture fixture: ControllerFixture {
        Component.onCompleted: {
            hold("getStatus")
            frame.active = true
        }
    }
    Component {
        id: placeholder
        PageBody {
            property var controller
            property var submit

            Item {
                StyledText {
                    anchors.centerIn: parent
                    text: "Page"
                    textStyle: Theme.text.headlineSmall
                }
            }
        }
    }
    Loader {
        id: frame
        readonly property var shell: item ? item.shell : null
        anchors.fill: parent
        active: false
        sourceComponent: AppFrame {
            controller: scene.controller
            homePage: placeholder
            locationsPage: placeholder
            settingsPage: placeholder
            onboardingPage: placeholder
        }
    }

    states: [
        State {
            name: "startup"
        },
        State {
            name: "disclosure"
            StateChangeScript {
                script: {
                    scene.settled = () => frame.shell.content === "disclosure"
                    scene.fixture.release("getStatus")
                }
            }
        },
        // Held while the tunnel is confirmed stopped; afterwards the persona is chosen again.
        State {
            name: "deleting"
            StateChangeScript {
                script: {
                    scene.settled = () => scene.controller.deleting
                    scene.fixture.hold("disconnect")
                    scene.controller.deleteInstallationData(
                        () => scene.controller.completeOnboarding("gaming", null))
                }
            }
        },
        State {
            name: "main"
            StateChangeScript {
                script: {
                    scene.settled = () => frame.shell.content === "main"
                                    && !scene.controller.deleting
                    scene.fixture.release("disconnect")
                }
            }
        }
    ]
}
