import QtQuick
import QtTest
import VellVPN
import VellVPN.Testing

Item {
    id: root
    width: 600
    height: 700

    // The real controller over real preferences; the root applies its appearance as the shell does.
    property ControllerFixture fixture

    SnackBarHost {
        id: host
        anchors.fill: parent

        Item {
            id: page
            anchors.fill: parent
        }
    }

    TestCase {
        name: "AppearanceChooser"
        when: windowShown

        function init() {
            root.fixture = createTemporaryObject(fixtureComponent, root)
            root.fixture.controller.initialize(null)
            tryVerify(() => root.fixture.controller.choices.initialized && !root.fixture.controller.catalog.loading)
            Theme.systemDark = false
            findChild(host, "snack-bar").visible = false
        }

        function cleanup() {
            const open = chooser()
            if (open)
                open.destroy()
        }

        Component {
            id: fixtureComponent
            ControllerFixture {}
        }

        Binding {
            target: Theme
            property: "appearance"
            value: root.fixture ? root.fixture.controller.choices.appearanceName : "system"
        }

        function chooser() {
            return findChild(root.Window.window.contentItem, "appearance-chooser")
        }

        function show() {
            const dialog = SettingsPages.showAppearanceChooser(page, root.fixture.controller)
            verify(dialog)
            tryCompare(dialog, "opened", true)
            return dialog
        }

        function test_rowsInOrderWithTheCurrentOneMarked() {
            const dialog = show()
            const keys = ["appearance-system", "appearance-light", "appearance-dark"]
            const titles = ["Use device setting", "Light", "Dark"]
            let previous = -1
            for (let i = 0; i < keys.length; ++i) {
                const row = findChild(dialog.contentItem, keys[i])
                verify(row, keys[i])
                verify(row.y > previous, keys[i])
                previous = row.y
                compare(row.Accessible.name, titles[i])
                compare(row.Accessible.role, Accessible.RadioButton)
                compare(row.Accessible.checked, i === 0)
                compare(findChild(row, "radio-mark").name,
                        i === 0 ? "outlined/radio_button_checked"
                                : "outlined/radio_button_unchecked")
            }
            compare(dialog.title, "Appearance")
        }

        function test_choosingDarkSwitchesAtOnceAndSystemFollowsAgain() {
            mouseClick(findChild(show().contentItem, "appearance-dark"))
            tryVerify(() => !chooser())
            compare(root.fixture.controller.choices.appearanceName, "dark")
            compare(root.fixture.storedAppearance(), "dark")
            verify(Theme.dark)
            mouseClick(findChild(show().contentItem, "appearance-system"))
            tryVerify(() => !chooser())
            compare(root.fixture.storedAppearance(), "system")
            verify(!Theme.dark)
            Theme.systemDark = true
            verify(Theme.dark)
        }

        function test_choosingTheCurrentValueChangesNothing() {
            mouseClick(findChild(show().contentItem, "appearance-system"))
            tryVerify(() => !chooser())
            compare(root.fixture.controller.choices.appearanceName, "system")
            // Nothing was written.
            compare(root.fixture.storedAppearance(), "")
            verify(!findChild(host, "snack-bar").visible)
        }

        function test_dismissingChangesNothing() {
            const dialog = show()
            keyClick(Qt.Key_Escape)
            tryVerify(() => !chooser())
            compare(root.fixture.controller.choices.appearanceName, "system")
            compare(root.fixture.storedAppearance(), "")
            // Tapping outside the dialog closes it too.
            show()
            mouseClick(root, 5, 5)
            tryVerify(() => !chooser())
            compare(root.fixture.controller.choices.appearanceName, "system")
        }

        function test_aFailedWriteKeepsTheAppearanceAndShowsASnackBar() {
            root.fixture.breakPreferences()
            const dialog = show()
            const finished = signalSpy.createObject(root, { target: dialog, signalName: "finished" })
            mouseClick(findChild(dialog.contentItem, "appearance-dark"))
            finished.wait()
            compare(finished.signalArguments[0][0], false)
            compare(root.fixture.controller.choices.appearanceName, "system")
            verify(!Theme.dark)
            const bar = findChild(host, "snack-bar")
            verify(bar.visible)
            compare(bar.Accessible.role, Accessible.AlertMessage)
            compare(findChild(host, "snack-bar-text").text,
                    "Could not save appearance. Please try again.")
            compare(findChild(host, "snack-bar-timer").interval, 4000)
            finished.destroy()
        }

        Component {
            id: signalSpy
            SignalSpy {}
        }
    }
}
