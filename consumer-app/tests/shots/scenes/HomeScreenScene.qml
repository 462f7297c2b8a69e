import QtQuick
import VellVPN
import VellVPN.Testing

// The home page in its main phases, for a returning user whose location is Singapore. The
// states are shown in this order; each moves the controller on from the one before.
Item {
    id: scene

    readonly property var shotStates: ["disconnected", "connecting", "connected", "error",
        "nolocation"]
    readonly property var controller: fixture.controller
    // What the current state waits for before it is drawn.
    property var settled: () => controller.statusPhase === "disconnected"
    readonly property bool shotReady: controller.initialized && !controller.loading && settled()

    implicitHeight: home.contentHeight
    width: 900
    height: implicitHeight

    property ControllerFixture fixture: ControllerFixture {
        Component.onCompleted: {
            storeConsent()
            storePersona("gaming")
            controller.initialize(null)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    HomeScreen {
        id: home
        anchors.fill: parent
        controller: scene.controller
    }

    states: [
        State {
            name: "disconnected"
        },
        State {
            name: "connecting"
            StateChangeScript {
                script: {
                    scene.settled = () => scene.controller.statusPhase === "connecting"
                    scene.fixture.report("connecting")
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
            name: "error"
            StateChangeScript {
                script: {
                    scene.settled = () => scene.controller.statusHasMessage
                    scene.fixture.reportStatus({
                        phase: "error",
                        message: "The tunnel could not start. Please try again."
                    })
                }
            }
        },
        // A catalog without the location, then a failed refresh.
        State {
            name: "nolocation"
            StateChangeScript {
                script: {
                    scene.settled = () => scene.controller.statusPhase === "disconnected"
                                    && scene.controller.loadError !== ""
                    scene.fixture.report("disconnected")
                    scene.fixture.setCatalog([{
                        id: "vpn-privacy-ca", city: "Toronto", country: "Canada",
                        country_code: "CA", region: "Americas", category: "Privacy",
                        status: "healthy", verified_online: true
                    }])
                    scene.controller.refresh(() => {
                        scene.fixture.failCatalog(503)
                        scene.controller.refresh(null)
                    })
                }
            }
        }
    ]
}
