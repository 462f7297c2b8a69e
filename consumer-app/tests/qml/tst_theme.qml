import QtQuick
import QtTest
import VellVPN

Item {
    width: 200
    height: 100

    PageBody {
        id: page
        anchors.fill: parent
        StyledText {
            objectName: "plain"
            text: "Plain"
        }
    }

    TestCase {
        name: "Theme"
        when: windowShown

        function init() {
            Theme.appearance = "light"
            Theme.systemDark = false
        }

        function test_rolesNamedOnCapitalReadFromQml() {
            compare(Theme.colors.onPrimary, Qt.color("#ffffff"))
            compare(Theme.filledButton.foreground, Theme.colors.onPrimary)
            Theme.appearance = "dark"
            compare(Theme.colors.onPrimary, Qt.color("#122e5c"))
            compare(Theme.filledButton.background, Qt.color("#aac6ff"))
            compare(Theme.text.bodySmall.color, Qt.color("#b5c3d6"))
        }

        function test_switchRepaintsThePageInTheSameFrame() {
            const background = findChild(page, "page-background")
            const plain = findChild(page, "plain")
            compare(background.color, Qt.color("#f2f5fa"))
            compare(plain.color, Theme.colors.onSurface)
            Theme.appearance = "dark"
            // No animation and no wait: the binding has its new value at once.
            compare(background.color, Qt.color("#101923"))
            compare(plain.color, Qt.color("#e7eef8"))
            Theme.appearance = "system"
            compare(background.color, Qt.color("#f2f5fa"))
            Theme.systemDark = true
            compare(background.color, Qt.color("#101923"))
        }
    }
}
