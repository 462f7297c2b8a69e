import QtQuick
import VellVPN
import "../../qml"

// The home page in its main phases.
Item {
    id: scene

    readonly property var shotStates: ["disconnected", "connecting", "connected", "error",
        "nolocation"]

    implicitHeight: home.contentHeight
    width: 900
    height: implicitHeight

    ScriptedController {
        id: controller
        selectedEndpoint: ({
            id: "vpn-gaming-sg", countryCode: "SG", location: "Singapore, Singapore",
            availability: "Online"
        })
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    HomeScreen {
        id: home
        anchors.fill: parent
        controller: controller
    }

    states: [
        State {
            name: "disconnected"
        },
        State {
            name: "connecting"
            PropertyChanges {
                target: controller
                statusPhase: "connecting"
                busy: true
            }
        },
        State {
            name: "connected"
            PropertyChanges {
                target: controller
                statusPhase: "connected"
                statusHandshakeAt: 1700000000000
            }
        },
        State {
            name: "error"
            PropertyChanges {
                target: controller
                statusPhase: "error"
                statusHasMessage: true
                statusMessage: "The tunnel could not start. Please try again."
            }
        },
        State {
            name: "nolocation"
            PropertyChanges {
                target: controller
                selectedEndpoint: null
                loadError: "Locations could not be loaded. Check your connection and try again."
            }
        }
    ]
}
