import QtQuick
import VellVPN

// The onboarding page on its first run and as the editor that Settings opens.
PageBody {
    id: scene

    readonly property var shotStates: ["first-run", "editor"]
    implicitHeight: (firstRun.visible ? firstRun : editor).contentHeight

    // Centred and as wide as the shell allows: 540 before onboarding, 720 after.
    Item {
        OnboardingScreen {
            id: firstRun
            width: Math.min(parent.width, 540)
            height: parent.height
            anchors.horizontalCenter: parent.horizontalCenter
        }

        OnboardingScreen {
            id: editor
            width: Math.min(parent.width, 720)
            height: parent.height
            anchors.horizontalCenter: parent.horizontalCenter
            visible: false
            current: "privacy"
        }
    }

    states: [
        State {
            name: "first-run"
        },
        State {
            name: "editor"
            PropertyChanges { target: firstRun; visible: false }
            PropertyChanges { target: editor; visible: true }
        }
    ]
}
