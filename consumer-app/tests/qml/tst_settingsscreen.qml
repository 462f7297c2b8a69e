import QtQuick
import QtTest
import VellVPN
import VellVPN.Testing

// The settings page in the real window content (shell, page stack and message area) over a real
// controller: what it shows, its dialogs, and where each of its tiles leads.
Item {
    id: root
    width: 900
    height: 1700

    Component {
        id: fixtureComponent
        ControllerFixture {}
    }
    Component {
        id: frameComponent
        AppFrame {
            anchors.fill: parent
        }
    }

    TestCase {
        id: test
        name: "SettingsScreen"
        when: windowShown

        property var fixture
        property var controller
        property var frame

        function init() {
            Theme.appearance = "light"
            fixture = createTemporaryObject(fixtureComponent, test)
        }
        // The window content goes before the controller it reads.
        function cleanup() {
            if (controller && controller.busy && !controller.deleting)
                controller.disconnect(null)
            if (controller)
                tryVerify(() => !controller.busy && !controller.loading && fixture.settled())
            if (frame)
                frame.destroy()
            frame = null
            controller = null
            wait(0)
        }

        // A returning user on the settings page: with consent unless `deferred`, with this persona.
        function start(persona, deferred) {
            if (!deferred)
                fixture.storeConsent()
            fixture.storePersona(persona === undefined ? "gaming" : persona)
            controller = fixture.controller
            frame = frameComponent.createObject(root, { controller: controller })
            tryVerify(() => controller.initialized && !controller.loading, 10000)
            if (deferred)
                controller.deferConsent()
            showSettings()
        }
        function showSettings() {
            compare(frame.shell.content, "main")
            mouseClick(findChild(frame, "rail-settings"))
            compare(frame.shell._pageIndex, 2)
        }

        function screen() {
            return findChild(frame, "settings-slot").item
        }
        function tile(key) {
            const item = findChild(screen(), key)
            verify(item, key)
            return item
        }
        function subtitle(key) {
            return findChild(tile(key), "row-subtitle").text
        }
        function dialog(key) {
            return findChild(screen(), key)
        }
        // Presses a dialog button and waits until the dialog has closed.
        function press(dialogKey, button) {
            const shown = dialog(dialogKey)
            tryCompare(shown, "opened", true)
            mouseClick(findChild(shown.footer, button))
            tryCompare(shown, "visible", false)
        }
        function clickTile(key) {
            const item = tile(key)
            findChild(screen(), "settings-scroll").contentY = 0
            findChild(screen(), "settings-scroll").contentY =
                    Math.max(0, item.mapToItem(screen(), 0, 0).y - 100)
            mouseClick(item)
        }
        function messageArea() {
            return findChild(frame, "message-area")
        }
        function topPage() {
            return findChild(frame, "page-stack").currentItem
        }

        // Consent shows the card; deleting the data withdraws it, and the next settings page has
        // no card again.
        function test_repairCardOnlyAfterConsent() {
            start("gaming", true)
            verify(!findChild(screen(), "repair-card").visible)
            controller.acceptDisclosure(null)
            tryCompare(controller, "disclosureAccepted", true)
            verify(findChild(screen(), "repair-card").visible)
            controller.deleteInstallationData(null)
            tryCompare(frame.shell, "content", "onboarding")
            controller.completeOnboarding("gaming", null)
            tryCompare(frame.shell, "content", "main")
            verify(!controller.disclosureAccepted)
            verify(!findChild(screen(), "repair-card").visible)
        }

        function test_whileBusyRepairAndDeletionDoNotReactButTheOthersDo() {
            start()
            fixture.report("connecting")
            tryCompare(controller, "busy", true)
            clickTile("repair-access")
            clickTile("delete-data")
            wait(50)
            verify(!dialog("repair-dialog").visible)
            verify(!dialog("delete-dialog").visible)
            verify(!tile("repair-access").enabled)
            verify(!tile("delete-data").enabled)
            clickTile("connection-help")
            tryCompare(dialog("help-dialog"), "opened", true)
            press("help-dialog", "dialog-confirm")
            fixture.report("disconnected")
            tryCompare(controller, "busy", false)
            clickTile("repair-access")
            tryCompare(dialog("repair-dialog"), "opened", true)
            press("repair-dialog", "dialog-cancel")
        }

        function test_personaTileShowsTheStoredPersona_data() {
            return [
                { tag: "no persona", persona: "", expected: "Everyday browsing" },
                { tag: "persona", persona: "gaming", expected: "Gaming" },
            ]
        }
        // With no persona stored the shell shows onboarding; the page is shown on its own here.
        function test_personaTileShowsTheStoredPersona(data) {
            if (data.persona === "") {
                controller = fixture.controller
                frame = settingsComponent.createObject(root, { controller: controller })
                compare(findChild(findChild(frame, "persona"), "row-subtitle").text,
                        data.expected)
                return
            }
            start(data.persona)
            compare(subtitle("persona"), data.expected)
        }
        Component {
            id: settingsComponent
            SettingsScreen {
                anchors.fill: parent
            }
        }

        function test_appearanceTileShowsTheCurrentAppearance_data() {
            return [
                { tag: "system", name: "system", title: "Use device setting",
                  icon: "outlined/devices" },
                { tag: "light", name: "light", title: "Light", icon: "outlined/light_mode" },
                { tag: "dark", name: "dark", title: "Dark", icon: "outlined/dark_mode" },
            ]
        }
        function test_appearanceTileShowsTheCurrentAppearance(data) {
            start()
            // From another value, so the tile has to follow.
            controller.setAppearance(data.name === "dark" ? "light" : "dark", null)
            tryVerify(() => controller.appearanceName !== "system")
            controller.setAppearance(data.name, null)
            tryCompare(controller, "appearanceName", data.name)
            compare(subtitle("appearance"), data.title)
            compare(findChild(tile("appearance"), "tile-icon").name, data.icon)
            verify(findChild(tile("appearance"), "tile-icon").valid)
        }

        function test_deletionCancelledOrDismissedDeletesNothing_data() {
            return [{ tag: "cancel" }, { tag: "escape" }]
        }
        function test_deletionCancelledOrDismissedDeletesNothing(data) {
            start()
            const calls = fixture.adapterCalls()
            clickTile("delete-data")
            if (data.tag === "cancel") {
                press("delete-dialog", "dialog-cancel")
            } else {
                tryCompare(dialog("delete-dialog"), "opened", true)
                keyClick(Qt.Key_Escape)
                tryCompare(dialog("delete-dialog"), "visible", false)
            }
            wait(50)
            compare(fixture.adapterCalls(), calls)
            verify(!controller.deleting)
            compare(controller.persona, "gaming")
            compare(messageArea().message, "")
        }

        // The deletion takes the settings page away (the shell goes back to onboarding); the
        // returned text still reaches the window's message area.
        function test_deletionShowsTheReturnedText() {
            start()
            clickTile("delete-data")
            const shown = dialog("delete-dialog")
            tryCompare(shown, "opened", true)
            compare(findChild(shown, "dialog-title").text, "Delete installation data?")
            compare(findChild(shown.footer, "dialog-confirm").text, "Delete data")
            fixture.hold("disconnect")
            press("delete-dialog", "dialog-confirm")
            tryVerify(() => fixture.waiting("disconnect"))
            verify(controller.deleting)
            compare(messageArea().message, "")
            fixture.release("disconnect")
            tryCompare(controller, "deleting", false)
            compare(frame.shell.content, "onboarding")
            verify(!screen())
            tryCompare(messageArea(), "message", "Installation data deleted. VPN consent withdrawn.")
            compare(findChild(messageArea(), "snack-bar-timer").interval, 6000)
        }

        function test_repairRunsOnlyWhenConfirmed() {
            start()
            clickTile("repair-access")
            compare(findChild(dialog("repair-dialog"), "dialog-text").text,
                    "This disconnects the VPN, resets this device\u2019s connection credentials "
                    + "and creates a new key. Previous access is revoked when the server is "
                    + "reachable. Your location preference stays saved.")
            press("repair-dialog", "dialog-cancel")
            wait(50)
            compare(fixture.adapterCalls().indexOf("rotateKey"), -1)
            clickTile("repair-access")
            press("repair-dialog", "dialog-confirm")
            tryVerify(() => fixture.adapterCalls().indexOf("rotateKey") >= 0)
            tryCompare(controller, "busy", false)
            compare(controller.statusMessage,
                    "Connection access reset. Your next connection will use a new device key.")
        }

        function test_systemSettingsThatCannotOpenShowAShortMessage_data() {
            return [
                { tag: "opened", fails: false, message: "" },
                { tag: "no settings program", fails: true,
                  message: "Could not open the system network settings." },
            ]
        }
        function test_systemSettingsThatCannotOpenShowAShortMessage(data) {
            start()
            if (data.fails)
                fixture.fail("openVpnSettings")
            compare(findChild(tile("vpn-settings"), "row-title").text, "System network settings")
            clickTile("vpn-settings")
            tryVerify(() => fixture.adapterCalls().indexOf("openVpnSettings") >= 0)
            wait(50)
            compare(messageArea().message, data.message)
            compare(topPage(), frame.shell)
        }

        function test_connectionHelpFollowsThePlatform_data() {
            return [
                { tag: "desktop helper", helper: true,
                  text: "Minimizing VellVPN keeps the connection running." },
                { tag: "system VPN", helper: false,
                  text: "The system VPN can continue when you leave the app." },
            ]
        }
        function test_connectionHelpFollowsThePlatform(data) {
            start()
            if (controller.usesPrivilegedDesktopHelper !== data.helper)
                skip("the other platforms' text")
            clickTile("connection-help")
            const shown = dialog("help-dialog")
            tryCompare(shown, "opened", true)
            compare(findChild(shown, "dialog-title").text, "While connected")
            verify(findChild(shown, "dialog-text").text.startsWith(data.text))
            verify(!findChild(shown.footer, "dialog-cancel").visible)
            const calls = fixture.adapterCalls()
            press("help-dialog", "dialog-confirm")
            compare(fixture.adapterCalls(), calls)
        }

        function test_aboutShowsTheSupportAddressAndTheFooter() {
            start()
            const address = findChild(screen(), "support-address")
            verify(controller.supportEmail.indexOf("@") > 0)
            compare(address.text, controller.supportEmail)
            verify(address.readOnly)
            compare(findChild(screen(), "settings-footer").text,
                    controller.versionLine + "\nTalvenor")
        }

        // Each tile that leads to a page opens it on the window's page stack; its back action
        // returns to the settings page.
        function test_tileOpensItsPage_data() {
            return [
                { tag: "Shield details", key: "shield-details", page: "shield-screen",
                  title: "VellVPN Shield" },
                { tag: "data use", key: "data-use", page: "privacy-screen",
                  title: "Privacy & VPN use", check: p => verify(!p.consentMode) },
                { tag: "privacy policy", key: "privacy-policy", page: "legal-screen",
                  title: "Privacy Policy", check: p => compare(p.document, LegalDocument.Privacy) },
                { tag: "terms of use", key: "terms-of-use", page: "legal-screen",
                  title: "Terms of Use", check: p => compare(p.document, LegalDocument.Terms) },
                { tag: "licences", key: "licenses", page: "licenses-screen",
                  title: "Open-source licenses" },
                { tag: "persona", key: "persona", page: "persona-screen",
                  title: "", check: p => compare(findChild(p, "go").text, "Save preference") },
            ]
        }
        function test_tileOpensItsPage(data) {
            start()
            clickTile(data.key)
            const page = topPage()
            compare(page.objectName, data.page)
            compare(page.title, data.title)
            if (data.check)
                data.check(page)
            keyClick(Qt.Key_Escape)
            compare(topPage(), frame.shell)
            compare(frame.shell._pageIndex, 2)
        }

        function test_appearanceTileOpensTheChooserForTheController() {
            start()
            clickTile("appearance")
            const chooser = findChild(root.Window.window.contentItem, "appearance-chooser")
            verify(chooser)
            tryCompare(chooser, "opened", true)
            compare(chooser.controller, controller)
            mouseClick(findChild(chooser.contentItem, "appearance-dark"))
            tryCompare(controller, "appearanceName", "dark")
            compare(fixture.storedAppearance(), "dark")
            compare(subtitle("appearance"), "Dark")
        }

        // The persona page starts on the stored persona; a saved choice closes it and shows in Settings.
        function test_personaScreenSavesTheNewPersona() {
            start("gaming")
            clickTile("persona")
            const editor = topPage()
            compare(findChild(editor, "title").text, "Your starting location")
            verify(findChild(editor, "gaming").marked)
            mouseClick(findChild(editor, "privacy"))
            mouseClick(findChild(editor, "go"))
            tryCompare(controller, "persona", "privacy")
            tryCompare(findChild(frame, "page-stack"), "depth", 1)
            compare(subtitle("persona"), "Privacy")
            // A later change of persona keeps the chosen location.
            compare(controller.selectedEndpointId, "vpn-gaming-sg")
            compare(messageArea().message, "")
        }

        function test_personaScreenFailedSaveKeepsTheStoredPersonaAndSaysSo() {
            start("gaming")
            clickTile("persona")
            const editor = topPage()
            mouseClick(findChild(editor, "privacy"))
            fixture.breakPreferences()
            mouseClick(findChild(editor, "go"))
            tryCompare(messageArea(), "message",
                       "Could not save starting location. Please try again.")
            compare(topPage(), editor)
            compare(controller.persona, "gaming")
            verify(findChild(editor, "go").enabled)
            verify(findChild(editor, "privacy").marked)
            keyClick(Qt.Key_Escape)
            compare(subtitle("persona"), "Gaming")
        }
    }
}
