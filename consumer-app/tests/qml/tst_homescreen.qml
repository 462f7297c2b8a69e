import QtQuick
import QtQuick.Controls
import QtTest
import VellVPN
import VellVPN.Testing

// The home page over a real controller: a returning user with consent and the gaming use, whose
// suggested location (Singapore) is in the development service's catalog.
Item {
    id: root
    width: 600
    height: 900

    Component {
        id: fixtureComponent
        ControllerFixture {}
    }
    Component {
        id: stackComponent
        PageStack {
            id: stack
            property AppController controller
            anchors.fill: parent
            initialItem: HomeScreen {
                controller: stack.controller
            }
        }
    }

    SignalSpy {
        id: toggles
        signalName: "toggleConnection"
    }
    SignalSpy {
        id: choices
        signalName: "chooseLocation"
    }

    TestCase {
        id: test
        name: "HomeScreen"
        when: windowShown

        property var fixture
        property AppController controller
        property var stack
        property var home

        function init() {
            Theme.appearance = "light"
            toggles.clear()
            choices.clear()
        }
        // The page goes before the controller it reads; an attempt still running is stopped.
        function cleanup() {
            if (controller && controller.connection.busy) {
                // A held connect goes on to report its start: let it, then stop the tunnel.
                if (fixture.waiting("connect")) {
                    fixture.release("connect")
                    wait(100)
                }
                controller.disconnect(null)
            }
            if (controller)
                tryVerify(() => !controller.connection.busy && !controller.catalog.loading && fixture.settled())
            if (stack)
                stack.destroy()
            stack = null
            controller = null
            wait(0)
        }

        // `prepare` changes the fixture before the controller loads.
        function start(prepare) {
            fixture = createTemporaryObject(fixtureComponent, test)
            fixture.storeConsent()
            fixture.storePersona("gaming")
            if (prepare)
                prepare(fixture)
            controller = fixture.controller
            stack = stackComponent.createObject(root, { controller: controller })
            home = stack.currentItem
            toggles.target = home
            choices.target = home
            controller.initialize(null)
            tryVerify(() => controller.choices.initialized && !controller.catalog.loading, 10000)
        }

        function item(key) {
            const found = findChild(stack, key)
            verify(found, key)
            return found
        }

        function test_headlinePerPhase_data() {
            return [
                { tag: "connected", phase: "connected", value: ConnectionState.Connected,
                  headline: "Connected" },
                { tag: "awaitingPermission", phase: "awaitingPermission",
                  value: ConnectionState.AwaitingPermission, headline: "Allow VPN access" },
                { tag: "connecting", phase: "connecting", value: ConnectionState.Connecting,
                  headline: "Connecting" },
                { tag: "switching", phase: "switching", value: ConnectionState.Switching,
                  headline: "Changing location" },
                { tag: "disconnecting", phase: "disconnecting",
                  value: ConnectionState.Disconnecting, headline: "Disconnecting" },
                { tag: "error", phase: "error", value: ConnectionState.Error,
                  headline: "Connection unavailable" },
                { tag: "disconnected", phase: "disconnected", value: ConnectionState.Disconnected,
                  headline: "Not connected" },
            ]
        }
        function test_headlinePerPhase(data) {
            start()
            // Every row starts elsewhere, so the headline has to follow.
            fixture.report(data.phase === "switching" ? "connecting" : "switching")
            tryCompare(controller.connection, "phase", data.phase === "switching"
                       ? ConnectionState.Connecting : ConnectionState.Switching)
            fixture.report(data.phase)
            tryCompare(controller.connection, "phase", data.value)
            const headline = item("status-headline")
            compare(headline.text, data.headline)
            // Announced by assistive technology: the headline is its name.
            compare(headline.Accessible.name, data.headline)
            compare(headline.Accessible.role,
                    data.phase === "error" ? Accessible.AlertMessage : Accessible.Notification)
        }

        // The controller drops a connected report without a handshake: the page stays as it was.
        function test_connectedWithoutHandshakeIsNotAConnection() {
            start()
            fixture.reportStatus({ phase: "connected", endpoint_id: "vpn-gaming-sg" })
            wait(100)
            compare(controller.connection.phase, ConnectionState.Disconnected)
            compare(item("status-headline").text, "Not connected")
            compare(item("status-tile").color, Theme.colors.primaryContainer)
            compare(item("status-icon").name, "outlined/shield")
            compare(item("status-icon").color, Theme.colors.onPrimaryContainer)
            compare(item("status-explanation").text, "Choose a location below, then tap Connect.")
            compare(item("connect-button").text, "Connect")
            // Were one to get through, the headline would not claim a connection.
            compare(HomeTexts.headline(ConnectionState.Connected, false), "Checking connection")
        }

        function test_establishedConnection() {
            start()
            fixture.report("connected")
            tryCompare(controller.connection, "established", true)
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
            start()
            fixture.report("connecting")
            tryCompare(controller.connection, "busy", true)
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

        // The helper reports the handshake while the connect operation has not yet returned.
        function test_busyWhileConnectedStillCancels() {
            start()
            fixture.hold("connect")
            controller.connect(null)
            tryVerify(() => fixture.waiting("connect"))
            fixture.report("connected")
            tryCompare(controller.connection, "established", true)
            verify(controller.connection.busy)
            // The tile keeps the connection's fill behind the spinner.
            compare(item("status-tile").color, Theme.colors.secondaryContainer)
            verify(item("status-spinner").visible)
            compare(item("connect-button").text, "Cancel connection")
            compare(item("status-explanation").text, "Your WireGuard connection is active.")
        }

        function test_messageNotice_data() {
            return [
                { tag: "error", prepare: f => f.fail("connect"), phase: ConnectionState.Error,
                  message: "The tunnel could not start. Please try again.",
                  tone: NoticeTone.Error, urgent: true },
                { tag: "refused permission", prepare: f => f.setPermission(false),
                  phase: ConnectionState.Disconnected,
                  message: "VPN permission was not granted. You can try again.",
                  tone: NoticeTone.Information, urgent: false },
            ]
        }
        function test_messageNotice(data) {
            start()
            verify(!item("connection-notice").visible)
            data.prepare(fixture)
            controller.connect(null)
            tryCompare(controller.connection, "hasMessage", true)
            tryCompare(controller.connection, "busy", false)
            compare(controller.connection.phase, data.phase)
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
            start()
            const row = item("selected-location")
            compare(row.title, "Singapore, Singapore")
            // The state's own name (Locations shows the friendlier label).
            compare(row.subtitle, "healthy")
            verify(item("selected-flag").visible)
            compare(item("selected-flag").countryCode, "SG")
            verify(!item("location-pin").visible)
            mouseClick(row)
            mouseClick(item("change-location"))
            compare(choices.count, 2)
        }

        // The suggested location is not in the catalog.
        function test_noSelectedLocation() {
            start(f => f.setCatalog([{
                id: "vpn-privacy-ca", city: "Toronto", country: "Canada", country_code: "CA",
                region: "Americas", category: "Privacy", status: "healthy", verified_online: true
            }]))
            compare(controller.catalog.selectedEndpointId, "vpn-gaming-sg")
            const row = item("selected-location")
            compare(row.title, "Choose a location")
            compare(row.subtitle, "No location selected")
            verify(item("location-pin").visible)
            verify(item("location-pin").valid)
            compare(item("location-pin").color, Theme.colors.primary)
            verify(!item("selected-flag").visible)
        }

        function test_loadErrorOffersARefreshOnceTheLoadHasEnded() {
            start(f => f.failCatalog(503))
            verify(controller.catalog.loadError !== "")
            verify(item("load-error").visible)
            compare(item("load-error").text, controller.catalog.loadError)
            const refresh = item("refresh-locations")
            verify(refresh.visible)
            verify(refresh.enabled)
            fixture.failCatalog(0)
            fixture.delay("/v1/endpoints", 600)
            home.contentY = home.contentHeight - home.height
            mouseClick(refresh)
            tryCompare(controller.catalog, "loading", true)
            // Loading clears the error: the button goes with it until the next failure.
            verify(!refresh.visible)
            tryCompare(controller.catalog, "loading", false, 5000)
            compare(fixture.requests("GET", "/v1/endpoints"), 2)
            verify(!item("load-error").visible)
            compare(item("selected-location").title, "Singapore, Singapore")
        }

        function test_pullToRefreshShowsTheIndicatorUntilTheRefreshEnds_data() {
            return [
                { tag: "answered", status: 0, error: false },
                { tag: "failed", status: 503, error: true },
            ]
        }
        function test_pullToRefreshShowsTheIndicatorUntilTheRefreshEnds(data) {
            start()
            fixture.failCatalog(data.status)
            fixture.delay("/v1/endpoints", 600)
            const indicator = item("pull-indicator")
            verify(!indicator.visible)
            mouseDrag(home, home.width / 2, 40, 0, 300, Qt.LeftButton, Qt.NoModifier, 5)
            tryCompare(controller.catalog, "loading", true)
            verify(indicator.visible)
            // A second pull while the first runs starts nothing.
            home.pullToRefresh()
            tryCompare(controller.catalog, "loading", false, 5000)
            tryVerify(() => !indicator.visible)
            compare(fixture.requests("GET", "/v1/endpoints"), 2)
            compare(controller.catalog.loadError !== "", data.error)
        }

        function test_shieldRowOpensTheShieldPage() {
            start()
            const row = item("home-shield")
            compare(row.title, "VellVPN Shield")
            compare(row.subtitle, "Required for every connection")
            home.contentY = Math.max(0, home.contentHeight - home.height)
            mouseClick(row)
            compare(stack.depth, 2)
            compare(stack.currentItem.objectName, "shield-screen")
        }

        function test_appearanceButtonOpensTheChooser() {
            start()
            const button = item("appearance-button")
            compare(button.Accessible.name, "Appearance")
            mouseClick(button)
            const chooser = findChild(root.Window.window.contentItem, "appearance-chooser")
            verify(chooser)
            tryCompare(chooser, "opened", true)
            compare(chooser.controller, controller)
            chooser.close()
            tryVerify(() => !findChild(root.Window.window.contentItem, "appearance-chooser"))
        }
    }
}
