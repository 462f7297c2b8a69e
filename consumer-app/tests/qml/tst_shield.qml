import QtQuick
import QtTest
import VellVPN

Item {
    width: 200
    height: 200

    Shield {
        id: shield
    }

    TestCase {
        name: "Shield"
        when: windowShown

        function test_tile() {
            Theme.appearance = "light"
            compare(shield.width, 80)
            compare(shield.height, 80)
            compare(shield.radius, 24)
            compare(shield.color, Theme.colors.primaryContainer)
            const icon = findChild(shield, "shield-icon")
            verify(icon.valid)
            compare(icon.name, "outlined/shield")
            compare(icon.size, 40)
            compare(icon.x, 20)
            compare(icon.y, 20)
            compare(icon.color, Theme.colors.onPrimaryContainer)
        }
    }
}
