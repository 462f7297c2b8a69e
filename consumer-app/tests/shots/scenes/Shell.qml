import QtQuick
import VellVPN

// The shell in each of its contents, with simple pages in its main slots.
Item {
    id: scene

    property var shotStates: ["startup", "disclosure", "main", "deleting"]

    SceneController {
        id: controller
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
    AppFrame {
        anchors.fill: parent
        controller: controller
        homePage: placeholder
        locationsPage: placeholder
        settingsPage: placeholder
        onboardingPage: placeholder
    }

    states: [
        State {
            name: "startup"
            PropertyChanges { target: controller; initialized: false; persona: "" }
        },
        State {
            name: "disclosure"
            PropertyChanges { target: controller; disclosureAccepted: false; persona: "" }
        },
        State {
            name: "main"
        },
        State {
            name: "deleting"
            PropertyChanges { target: controller; deleting: true }
        }
    ]
}
