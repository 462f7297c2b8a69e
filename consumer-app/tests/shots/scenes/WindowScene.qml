import QtQuick
import VellVPN
import VellVPN.Testing

// The window's content as the app shows it (shell, real screens, page stack and message area)
// through a first run: the disclosure, onboarding, home before and after connecting, and
// settings with a row focused from the keyboard, then home with the appearance button focused
// and a message over the content. The states are shown in this order; each moves the controller
// on from the one before.
Item {
    id: scene

    readonly property var shotStates: ["disclosure", "onboarding", "home", "connected",
        "settings", "focus-and-message"]
    readonly property var controller: fixture.controller
    // What the current state waits for before it is drawn.
    property var settled: () => frame.shell.content === "disclosure"
    readonly property bool shotReady: controller.initialized && !controller.loading && settled()

    // The window's own size.
    implicitHeight: 760

    property ControllerFixture fixture: ControllerFixture {}

    // The item of the window named `name`, or null.
    function find(name) {
        for (const stack = [frame]; stack.length > 0;) {
            const item = stack.pop()
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i)
                stack.push(item.children[i])
        }
        return null
    }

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
                    scene.find("persona").forceActiveFocus(Qt.TabFocusReason)
                }
            }
        },
        State {
            name: "focus-and-message"
            StateChangeScript {
                script: {
                    scene.settled = () => true
                    frame.shell._pageIndex = 0
                    scene.find("appearance-button").forceActiveFocus(Qt.TabFocusReason)
                    scene.find("message-area").showSnackBar(SettingsTexts.appearanceSaveFailed,
                                                            600000)
                }
            }
        }
    ]
}
