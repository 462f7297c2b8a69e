import QtQuick
import QtQuick.Controls
import QtTest
import VellVPN

Item {
    id: root
    width: 600
    height: 900

    PageStack {
        id: stack
        anchors.fill: parent
        initialItem: Item {
            id: start
        }
    }

    TestCase {
        name: "ShieldScreen"
        when: windowShown

        function init() {
            Theme.appearance = "light"
            while (stack.depth > 1)
                stack.pop(null)
        }

        function open() {
            const page = SettingsPages.openShieldDetails(start)
            verify(page)
            compare(stack.depth, 2)
            tryCompare(stack, "busy", false)
            return page
        }

        function test_theFourProtectionsInOrder() {
            const page = open()
            compare(page.title, "VellVPN Shield")
            const expected = [
                ["Adult content", "Known pornography and adult-content domains"],
                ["Gambling", "Known betting and gambling domains"],
                ["Malware & phishing", "Known malicious and deceptive domains"],
                ["Tor access restrictions", "Known public Tor entry connections and listed gateways"],
            ]
            for (let i = 0; i < expected.length; ++i) {
                const row = findChild(page, "protection-" + i)
                verify(row, "protection-" + i)
                compare(row.title, expected[i][0])
                compare(row.description, expected[i][1])
            }
            verify(!findChild(page, "protection-4"))
            compare(findChild(page, "shield-headline").text, "Private by design.\nSafer by default.")
            compare(findChild(page, "shield-badge").color, Theme.colors.primaryContainer)
        }

        function test_supportAddressIsSelectableText() {
            const page = open()
            const address = findChild(page, "support-email")
            compare(address.text, SettingsTexts.supportEmail)
            verify(address.readOnly)
            verify(address.selectByMouse)
            address.selectAll()
            compare(address.selectedText, SettingsTexts.supportEmail)
        }

        function test_backClosesThePage() {
            const page = open()
            mouseClick(findChild(page, "page-back"))
            tryCompare(stack, "depth", 1)
        }
    }
}
