import QtQuick
import QtTest
import VellVPN

Item {
    id: root
    width: 900
    height: 1700

    // The window's message area: records what it was asked to show.
    Item {
        id: host
        anchors.fill: parent
        property var shown: []

        function showSnackBar(text, durationMs) {
            shown = shown.concat([text])
        }

        SettingsScreen {
            id: screen
            anchors.fill: parent
            controller: controller
        }
    }

    // The controller's surface as the screen uses it; operations wait in `pending` until the
    // test answers them.
    QtObject {
        id: controller

        property string appearanceName: "system"
        property string appearanceTitle: "Use device setting"
        property string persona: ""
        property string personaTitle: ""
        property bool disclosureAccepted: false
        property bool busy: false
        property bool usesPrivilegedDesktopHelper: true
        property string supportEmail: "help@vellvpn.invalid"
        property string versionLine: "VellVPN 0.4.2"
        property var calls: []
        property var pending: ({})

        function _start(name, callback) {
            calls = calls.concat([name])
            pending[name] = callback
        }
        function answer(name, result) {
            const callback = pending[name]
            delete pending[name]
            if (callback)
                callback(result)
        }
        function openVpnSettings(callback) { _start("openVpnSettings", callback) }
        function resetConnectionAccess(callback) { _start("resetConnectionAccess", callback) }
        function deleteInstallationData(callback) { _start("deleteInstallationData", callback) }
    }

    TestCase {
        name: "SettingsScreen"
        when: windowShown

        function init() {
            for (const dialog of ["help-dialog", "repair-dialog", "delete-dialog"])
                findChild(screen, dialog).close()
            controller.appearanceName = "system"
            controller.appearanceTitle = "Use device setting"
            controller.personaTitle = ""
            controller.disclosureAccepted = true
            controller.busy = false
            controller.usesPrivilegedDesktopHelper = true
            controller.calls = []
            controller.pending = {}
            host.shown = []
            screen.visible = true
        }

        function tile(key) {
            const item = findChild(screen, key)
            verify(item, key)
            return item
        }
        function subtitle(key) {
            return findChild(tile(key), "row-subtitle").text
        }
        function dialog(key) {
            return findChild(screen, key)
        }
        // Presses a dialog button and waits until the dialog has closed.
        function press(dialogKey, button) {
            const shown = dialog(dialogKey)
            tryCompare(shown, "opened", true)
            mouseClick(findChild(shown.footer, button))
            tryCompare(shown, "visible", false)
        }

        function test_repairCardOnlyAfterConsent() {
            controller.disclosureAccepted = false
            verify(!findChild(screen, "repair-card").visible)
            controller.disclosureAccepted = true
            verify(findChild(screen, "repair-card").visible)
            controller.disclosureAccepted = false
            verify(!findChild(screen, "repair-card").visible)
        }

        function test_whileBusyRepairAndDeletionDoNotReactButTheOthersDo() {
            controller.busy = true
            mouseClick(tile("repair-access"))
            mouseClick(tile("delete-data"))
            wait(50)
            verify(!dialog("repair-dialog").visible)
            verify(!dialog("delete-dialog").visible)
            verify(!tile("repair-access").enabled)
            verify(!tile("delete-data").enabled)
            mouseClick(tile("connection-help"))
            tryCompare(dialog("help-dialog"), "opened", true)
            press("help-dialog", "dialog-confirm")
            controller.busy = false
            mouseClick(tile("repair-access"))
            tryCompare(dialog("repair-dialog"), "opened", true)
        }

        function test_subtitlesFollowTheController_data() {
            return [
                { tag: "no persona", personaTitle: "", expected: "Everyday browsing" },
                { tag: "persona", personaTitle: "Gaming", expected: "Gaming" },
            ]
        }
        function test_subtitlesFollowTheController(data) {
            controller.personaTitle = data.personaTitle
            compare(subtitle("starting-location"), data.expected)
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
            controller.appearanceName = data.name
            controller.appearanceTitle = data.title
            compare(subtitle("appearance"), data.title)
            compare(findChild(tile("appearance"), "tile-icon").name, data.icon)
            verify(findChild(tile("appearance"), "tile-icon").valid)
        }

        function test_deletionCancelledOrDismissedDeletesNothing_data() {
            return [{ tag: "cancel" }, { tag: "escape" }]
        }
        function test_deletionCancelledOrDismissedDeletesNothing(data) {
            mouseClick(tile("delete-data"))
            if (data.tag === "cancel") {
                press("delete-dialog", "dialog-cancel")
            } else {
                tryCompare(dialog("delete-dialog"), "opened", true)
                keyClick(Qt.Key_Escape)
                tryCompare(dialog("delete-dialog"), "visible", false)
            }
            wait(50)
            compare(controller.calls, [])
            compare(host.shown, [])
        }

        function test_deletionShowsTheReturnedTextOnce() {
            mouseClick(tile("delete-data"))
            const shown = dialog("delete-dialog")
            tryCompare(shown, "opened", true)
            compare(findChild(shown, "dialog-title").text, "Delete installation data?")
            compare(findChild(shown.footer, "dialog-confirm").text, "Delete data")
            press("delete-dialog", "dialog-confirm")
            compare(controller.calls, ["deleteInstallationData"])
            compare(host.shown, [])
            // The shell covers the pages while deletion runs; the text still reaches the window.
            screen.visible = false
            controller.answer("deleteInstallationData", {
                ok: true, value: "Installation data deleted. VPN consent withdrawn.", error: ""
            })
            wait(50)
            compare(host.shown, ["Installation data deleted. VPN consent withdrawn."])
        }

        function test_repairRunsOnlyWhenConfirmed() {
            mouseClick(tile("repair-access"))
            compare(findChild(dialog("repair-dialog"), "dialog-text").text,
                    "This disconnects the VPN, resets this device\u2019s connection credentials "
                    + "and creates a new key. Previous access is revoked when the server is "
                    + "reachable. Your location preference stays saved.")
            press("repair-dialog", "dialog-cancel")
            compare(controller.calls, [])
            mouseClick(tile("repair-access"))
            press("repair-dialog", "dialog-confirm")
            compare(controller.calls, ["resetConnectionAccess"])
        }

        function test_systemSettingsThatCannotOpenShowAShortMessage_data() {
            return [
                { tag: "opened", ok: true, shown: [] },
                { tag: "no settings program", ok: false,
                  shown: ["Could not open the system network settings."] },
            ]
        }
        function test_systemSettingsThatCannotOpenShowAShortMessage(data) {
            compare(findChild(tile("vpn-settings"), "row-title").text, "System network settings")
            mouseClick(tile("vpn-settings"))
            compare(controller.calls, ["openVpnSettings"])
            controller.answer("openVpnSettings", {
                ok: data.ok, value: undefined, error: data.ok ? "" : "no program"
            })
            compare(host.shown, data.shown)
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
            controller.usesPrivilegedDesktopHelper = data.helper
            mouseClick(tile("connection-help"))
            const shown = dialog("help-dialog")
            tryCompare(shown, "opened", true)
            compare(findChild(shown, "dialog-title").text, "While connected")
            verify(findChild(shown, "dialog-text").text.startsWith(data.text))
            verify(!findChild(shown.footer, "dialog-cancel").visible)
            press("help-dialog", "dialog-confirm")
            compare(controller.calls, [])
        }

        function test_aboutShowsTheSupportAddressAndTheFooter() {
            compare(findChild(screen, "support-address").text, "help@vellvpn.invalid")
            verify(findChild(screen, "support-address").readOnly)
            compare(findChild(screen, "settings-footer").text, "VellVPN 0.4.2\nTalvenor")
        }
    }
}
