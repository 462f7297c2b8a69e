pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VellVPN

// What the VPN is for, as one of the four personas. The first run shows it with no `current`;
// Settings opens it with the stored persona. The host handles `submit(persona, done)` and calls `done` exactly
// once with the controller's answer ({ok, error}); the page only resets its own flag, whatever
// the outcome, so a failed save can be tried again.
Item {
    id: screen

    // The stored persona's name, or "" on the first run.
    property string current
    signal submit(string persona, var done)

    // The marked persona; its start value is taken once, when the page is built.
    property string chosen: current !== "" ? current : OnboardingTexts.firstRunChoice
    property bool _saving: false
    property bool _alive: true
    readonly property real contentHeight: list.contentHeight

    Component.onCompleted: chosen = chosen
    Component.onDestruction: _alive = false

    function _submit() {
        if (_saving)
            return
        _saving = true
        const page = screen
        submit(chosen, () => {
            if (page._alive)
                page._saving = false
        })
    }

    Flickable {
        id: list
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 24
            y: 24
            width: list.width - 48
            spacing: 0

            Wordmark {
                size: 25
            }

            StyledText {
                objectName: "title"
                Layout.fillWidth: true
                Layout.topMargin: 30
                text: screen.current === "" ? OnboardingTexts.welcomeTitle
                                            : OnboardingTexts.editorTitle
                textStyle: Theme.text.headlineLarge
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            StyledText {
                Layout.fillWidth: true
                Layout.topMargin: 12
                text: OnboardingTexts.question
                color: Theme.colors.onSurfaceVariant
                Accessible.name: text
            }

            ColumnLayout {
                objectName: "choices"
                Layout.fillWidth: true
                Layout.topMargin: 24
                spacing: 10

                Repeater {
                    model: OnboardingTexts.choices

                    ChoiceTile {
                        required property var modelData
                        Layout.fillWidth: true
                        choice: modelData
                        marked: screen.chosen === modelData.name
                        enabled: !screen._saving
                        onClicked: screen.chosen = modelData.name
                    }
                }
            }

            FilledButton {
                objectName: "go"
                Layout.fillWidth: true
                Layout.topMargin: 14
                enabled: !screen._saving
                text: screen._saving ? OnboardingTexts.saving
                                     : (screen.current === "" ? OnboardingTexts.getStarted
                                                              : OnboardingTexts.savePreference)
                onClicked: screen._submit()
            }

            StyledText {
                Layout.fillWidth: true
                Layout.topMargin: 16
                horizontalAlignment: Text.AlignHCenter
                text: OnboardingTexts.noAccount
                textStyle: Theme.text.bodySmall
                Accessible.name: text
            }
        }
    }
}
