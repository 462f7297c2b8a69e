import QtQuick
import VellVPN

// The privacy page as the main button opens it (consent mode) and as Settings opens it.
Item {
    id: scene

    property var shotStates: ["consent", "readOnly"]
    // The whole disclosure in one picture.
    implicitHeight: 1500

    PageStack {
        id: stack
        anchors.fill: parent
        initialItem: PrivacyScreen {
            consentMode: scene.state !== "readOnly"
        }
    }

    states: [
        State {
            name: "consent"
        },
        State {
            name: "readOnly"
        }
    ]
}
