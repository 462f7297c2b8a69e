import QtQuick
import VellVPN
import VellVPN.Testing

// The home page in its main phases, for a returning user whose location is Singapore. The
// states are shown in this order; each moves the controller on from the one before.
Item {
    id: scene

    readonly property var shotStates: ["disconnected", "connecting", "connected", "error",
        "nolocation"]
    readonly property AppController controller: fixture.controller
    // What the current state waits for before it is drawn.
    property var settled: () => controller.connection.phase === ConnectionState.Disconnected
    readonly property bool shotReady: controller.choices.initialized && !controller.catalog.loading && settled()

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
                    scene.settled = () => scene.controller.connection.phase === ConnectionState.Connecting
                    scene.fixture.report("connecting")
                }
            }
        },
        State {
            name: "connected"
            StateChangeScript {
                script: {
                    scene.settled = () => scene.controller.connection.established
                    scene.fixture.report("connected")
                }
            }
        },
        State {
            name: "error"
            StateChangeScript {
                script: {
                    scene.settled = () => scene.controller.connection.hasMessage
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
                    scene.settled = () => scene.controller.connection.phase === ConnectionState.Disconnected
                                    && scene.controller.catalog.loadError !== ""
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
