import QtQuick
import QtQuick.Controls
import QtTest
import VellVPN

Item {
    id: root
    width: 600
    height: 900

    ScriptedController {
        id: controller
    }

    PageStack {
        id: stack
        anchors.fill: parent

        initialItem: HomeScreen {
            id: home
            controller: controller
        }
    }

    SignalSpy {
        id: toggles
        target: home
        signalName: "toggleConnection"
    }

    SignalSpy {
        id: choices
        target: home
        signalName: "chooseLocation"
    }

    readonly property var singapore: ({
        id: "vpn-gaming-sg", countryCode: "SG", location: "Singapore, Singapore",
        availability: "Online"
    })

    TestCase {
        name: "HomeScreen"
        when: windowShown

        function init() {
            Theme.appearance = "light"
            controller.reset()
            controller.busy = false
            controller.loading = false
            controller.statusPhase = "disconnected"
            controller.statusHandshakeAt = null
            controller.statusMessage = ""
            controller.statusHasMessage = false
            controller.selectedEndpoint = root.singapore
            controller.loadError = ""
            toggles.clear()
            choices.clear()
            while (stack.depth > 1)
                stack.pop(null)
            home.contentY = 0
        }

        function item(key) {
            const found = findChild(root, key)
            verify(found, key)
            return found
        }

        function test_headlinePerPhase_data() {
            return [
                { tag: "connected", phase: "connected", handshake: 1700000000000,
                  headline: "Connected" },
                { tag: "connected without handshake", phase: "connected", handshake: null,
                  headline: "Checking connection" },
                { tag: "awaitingPermission", phase: "awaitingPermission", handshake: null,
                  headline: "Allow VPN access" },
                { tag: "connecting", phase: "connecting", handshake: null, headline: "Connecting" },
                { tag: "switching", phase: "switching", handshake: null,
                  headline: "Changing location" },
                { tag: "disconnecting", phase: "disconnecting", handshake: null,
                  headline: "Disconnecting" },
                { tag: "error", phase: "error", handshake: null,
                  headline: "Connection unavailable" },
                { tag: "disconnected", phase: "disconnected", handshake: null,
                  headline: "Not connected" },
            ]
        }

        function test_headlinePerPhase(data) {
            controller.statusPhase = data.phase
            controller.statusHandshakeAt = data.handshake
            const headline = item("status-headline")
            compare(headline.text, data.headline)
            // Announced by assistive technology: the headline is its name.
            compare(headline.Accessible.name, data.headline)
            compare(headline.Accessible.role,
                    data.phase === "error" ? Accessible.AlertMessage : Accessible.Notification)
        }

        function test_connectedWithoutHandshakeIsNotAConnection() {
            controller.statusPhase = "connected"
            compare(item("status-tile").color, Theme.colors.primaryContainer)
            compare(item("status-icon").name, "outlined/shield")
            compare(item("status-icon").color, Theme.colors.onPrimaryContainer)
            compare(item("status-explanation").text, "Choose a location below, then tap Connect.")
            compare(item("connect-button").text, "Connect")
        }

        function test_establishedConnection() {
            controller.statusPhase = "connected"
            controller.statusHandshakeAt = 1700000000000
            compare(item("status-tile").color, Theme.colors.secondaryContainer)
            compare(item("status-icon").name, "outlined/verified_user")
            compare(item("status-icon").color, Theme.colors.onSecondaryContainer)
            verify(!item("status-spinner").visible)
            compare(item("status-explanation").text, "Your WireGuard connection is active.")
            compare(item("connect-button").text, "Disconnect")
            mouseClick(item("connect-button"))
            compare(toggles.count, 1)
        }

        function test_busyShowsTheSpinnerAndLocksTheLocation() {
            controller.statusPhase = "connecting"
            controller.busy = true
            verify(item("status-spinner").visible)
            verify(!item("status-icon").visible)
            compare(item("status-tile").color, Theme.colors.primaryContainer)
            compare(item("status-explanation").text,
                    "Please wait while we set up your connection.")
            const button = item("connect-button")
            compare(button.text, "Cancel connection")
            verify(button.enabled)
            verify(!item("change-location").enabled)
            verify(!item("selected-location").enabled)
            mouseClick(item("change-location"))
            mouseClick(item("selected-location"))
            compare(choices.count, 0)
            mouseClick(button)
            compare(toggles.count, 1)
        }

        function test_busyWhileConnectedStillCancels() {
            controller.statusPhase = "connected"
            controller.statusHandshakeAt = 1700000000000
            controller.busy = true
            // The tile keeps the connection's fill behind the spinner.
            compare(item("status-tile").color, Theme.colors.secondaryContainer)
            verify(item("status-spinner").visible)
            compare(item("connect-button").text, "Cancel connection")
            compare(item("status-explanation").text, "Your WireGuard connection is active.")
        }

        function test_messageNotice_data() {
            return [
                { tag: "error", phase: "error", message: "The tunnel could not start. Please try again.",
                  tone: NoticeTone.Error, urgent: true },
                { tag: "refused permission", phase: "disconnected",
                  message: "VPN permission was not granted. You can try again.",
                  tone: NoticeTone.Information, urgent: false },
            ]
        }

        function test_messageNotice(data) {
            verify(!item("connection-notice").visible)
            controller.statusPhase = data.phase
            controller.statusMessage = data.message
            controller.statusHasMessage = true
            const notice = item("connection-notice")
            verify(notice.visible)
            compare(notice.tone, data.tone)
            const message = item("connection-message")
            compare(message.text, data.message)
            compare(message.Accessible.name, data.message)
            compare(message.urgent, data.urgent)
            compare(findChild(notice, "notice-background").color,
                    data.tone === NoticeTone.Error ? Theme.colors.errorContainer
                                                   : Theme.colors.primaryContainer)
        }

        function test_selectedLocation() {
            const row = item("selected-location")
            compare(row.title, "Singapore, Singapore")
            compare(row.subtitle, "Online")
            verify(item("selected-flag").visible)
            compare(item("selected-flag").countryCode, "SG")
            verify(!item("location-pin").visible)
            mouseClick(row)
            mouseClick(item("change-location"))
            compare(choices.count, 2)
        }

        function test_noSelectedLocation() {
            controller.selectedEndpoint = null
            const row = item("selected-location")
            compare(row.title, "Choose a location")
            compare(row.subtitle, "No location selected")
            verify(item("location-pin").visible)
            verify(item("location-pin").valid)
            compare(item("location-pin").color, Theme.colors.primary)
            verify(!item("selected-flag").visible)
        }

        function test_loadError() {
            verify(!item("load-error").visible)
            verify(!item("refresh-locations").visible)
            controller.loadError = "Locations could not be loaded. Check your connection and try again."
            controller.loading = true
            verify(item("load-error").visible)
            compare(item("load-error").text, controller.loadError)
            const refresh = item("refresh-locations")
            verify(refresh.visible)
            verify(!refresh.enabled)
            controller.loading = false
            verify(refresh.enabled)
            home.contentY = home.contentHeight - home.height
            mouseClick(refresh)
            compare(controller.calls, ["refresh"])
        }

        function test_pullToRefreshShowsTheIndicatorUntilTheRefreshEnds() {
            const indicator = item("pull-indicator")
            verify(!indicator.visible)
            mouseDrag(home, home.width / 2, 40, 0, 300, Qt.LeftButton, Qt.NoModifier, 5)
            tryCompare(controller, "calls", ["refresh"])
            verify(indicator.visible)
            // A second pull while the first runs starts nothing.
            home.pullToRefresh()
            compare(controller.calls, ["refresh"])
            verify(controller.answer("refresh", false, "Locations could not be loaded."))
            verify(!indicator.visible)
        }

        function test_shieldRowOpensTheShieldPage() {
            const row = item("home-shield")
            compare(row.title, "VellVPN Shield")
            compare(row.subtitle, "Required for every connection")
            home.contentY = Math.max(0, home.contentHeight - home.height)
            mouseClick(row)
            compare(stack.depth, 2)
            compare(stack.currentItem.objectName, "shield-screen")
        }

        function test_appearanceButtonOpensTheChooser() {
            const button = item("appearance-button")
            compare(button.Accessible.name, "Appearance")
            mouseClick(button)
            const chooser = findChild(root.Window.window.contentItem, "appearance-chooser")
            verify(chooser)
            tryCompare(chooser, "opened", true)
            chooser.close()
            tryVerify(() => !findChild(root.Window.window.contentItem, "appearance-chooser"))
        }
    }
}
