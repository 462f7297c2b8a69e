import QtQuick
import QtTest
import VellVPN

Item {
    width: 300
    height: 300

    Column {
        width: 300

        SurfaceCard {
            id: card
            width: parent.width
            Rectangle {
                objectName: "row"
                implicitHeight: 60
                color: "transparent"
            }
        }
    }

    TestCase {
        name: "SurfaceCard"
        when: windowShown

        function init() {
            Theme.appearance = "light"
            card.fill = Qt.binding(() => Theme.colors.surface)
            tryCompare(findChild(card, "surface-background"), "color", Theme.colors.surface)
        }

        function test_lookAndNoPadding() {
            const background = findChild(card, "surface-background")
            const frame = findChild(card, "surface-frame")
            const row = findChild(card, "row")
            compare(background.radius, 20)
            compare(background.color, Theme.colors.surface)
            compare(frame.radius, 20)
            compare(frame.borderWidth, 1)
            compare(frame.borderColor, Theme.colors.outlineVariant)
            compare(frame.backdrop, Theme.pageBackground)
            compare(row.width, 300)
            compare(card.height, 60)
        }

        function test_aChangedFillAnimatesButAThemeSwitchDoesNot() {
            const background = findChild(card, "surface-background")
            Theme.appearance = "dark"
            compare(background.color, Qt.color("#192432"))
            card.fill = Theme.colors.primaryContainer
            verify(background.color !== Theme.colors.primaryContainer)
            tryCompare(background, "color", Theme.colors.primaryContainer, 1000)
        }
    }
}
