import QtQuick
import VellVPN

// The legal document page for each document, whole, once its text has loaded.
Item {
    id: scene

    readonly property var shotStates: ["privacy", "terms"]
    readonly property bool shotReady: page.content.status === LegalText.Ready

    implicitHeight: page.implicitHeight

    LegalScreen {
        id: page
        anchors.fill: parent
    }

    states: [
        State {
            name: "privacy"
            PropertyChanges {
                target: page
                document: LegalDocument.Privacy
            }
        },
        State {
            name: "terms"
            PropertyChanges {
                target: page
                document: LegalDocument.Terms
            }
        }
    ]
}
