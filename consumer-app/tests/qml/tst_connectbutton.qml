import QtQuick
import QtTest
import VellVPN

Item {
    width: 400
    height: 100

    ConnectButton {
        id: button
        width: 400
    }

    SignalSpy {
        id: presses
        target: button
        signalName: "clicked"
    }

    TestCase {
        name: "ConnectButton"
        when: windowShown

        function init() {
            Theme.appearance = "light"
            presses.clear()
        }

        function test_labelAndIconPerState_data() {
            return [
                { tag: "idle", connected: false, inProgress: false, label: HomeTexts.connect,
                  icon: "outlined/power_settings_new" },
                { tag: "connected", connected: true, inProgress: false,
                  label: HomeTexts.disconnect, icon: "outlined/power_settings_new" },
                { tag: "busy", connected: false, inProgress: true,
                  label: HomeTexts.cancelConnection, icon: "outlined/close" },
                { tag: "busy while connected", connected: true, inProgress: true,
                  label: HomeTexts.cancelConnection, icon: "outlined/close" },
            ]
        }

        function test_labelAndIconPerState(data) {
            button.connected = data.connected
            button.inProgress = data.inProgress
            compare(findChild(button, "button-label").text, data.label)
            compare(button.Accessible.name, data.label)
            const icon = findChild(button, "button-icon")
            compare(icon.name, data.icon)
            verify(icon.valid)
            compare(icon.size, 22)
            // Never disabled: every state takes a press.
            verify(button.enabled)
            mouseClick(button)
            compare(presses.count, 1)
        }

        function test_filledButtonLook() {
            compare(button.height, 56)
            compare(button.background.radius, 16)
            compare(button.background.color, Theme.colors.primary)
            compare(findChild(button, "button-label").color, Theme.colors.onPrimary)
            Theme.appearance = "dark"
            compare(findChild(button, "button-label").color, Qt.color("#122e5c"))
            compare(button.background.color, Qt.color("#aac6ff"))
        }
    }
}
