import QtQuick
import QtTest
import VellVPN
import VellVPN.Testing

// The same thing looks the same everywhere in the window: tooltips in the theme, dialogs over
// the middle of the window, one size of page title, the page margin under a title bar, and a
// text button's label in line with the text it follows.
Item {
    id: root
    width: 1000
    height: 900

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
        name: "WindowLook"
        when: windowShown

        property var fixture
        property var frame

        function init() {
            Theme.appearance = "light"
        }
        // The window content goes before the controller it reads.
        function cleanup() {
            if (frame)
                frame.destroy()
            frame = null
            wait(0)
            Theme.appearance = "light"
        }

        function start(prepare) {
            fixture = createTemporaryObject(fixtureComponent, test)
            fixture.storeConsent()
            fixture.storePersona("gaming")
            if (prepare)
                prepare(fixture)
            frame = frameComponent.createObject(root, { controller: fixture.controller })
            tryVerify(() => fixture.controller.initialized && !fixture.controller.loading, 10000)
            compare(frame.shell.content, "main")
        }
        function page(index) {
            frame.shell._pageIndex = index
            return findChild(frame, ["home-slot", "locations-slot", "settings-slot"][index]).item
        }
        function topPage() {
            return findChild(frame, "page-stack").currentItem
        }
        function withText(item, text) {
            if (item.text === text)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = withText(item.children[i], text)
                if (found)
                    return found
            }
            return null
        }
        function sameColor(a, b) {
            return Math.abs(a.r - b.r) < 0.02 && Math.abs(a.g - b.g) < 0.02
                   && Math.abs(a.b - b.b) < 0.02
        }

        function test_tooltipsAreInTheTheme_data() {
            return [{ tag: "light", appearance: "light" }, { tag: "dark", appearance: "dark" }]
        }
        function test_tooltipsAreInTheTheme(data) {
            start()
            Theme.appearance = data.appearance
            const button = findChild(page(0), "appearance-button")
            // Keyboard focus shows it as hovering does (the offscreen platform has no hover).
            button.forceActiveFocus(Qt.TabFocusReason)
            const tip = findChild(button, "tooltip")
            verify(tip)
            tryCompare(tip, "opened", true)
            compare(tip.text, "Appearance")
            compare(tip.contentItem.textFormat, Text.PlainText)
            waitForRendering(frame)
            // Qt 6.4's grabImage places an item by its own x and y: the scene is grabbed whole.
            const at = tip.background.mapToItem(root, 2, tip.background.height / 2)
            const fill = grabImage(root).pixel(at.x, at.y)
            verify(sameColor(fill, Theme.colors.inverseSurface), "fill " + fill)
            verify(sameColor(tip.contentItem.color, Theme.colors.onInverseSurface))
            // Below the button, where the window's top edge cannot cut it off.
            verify(tip.background.mapToItem(null, 0, 0).y >= button.mapToItem(null, 0, 0).y
                   + button.height)
            button.focus = false
            tryCompare(tip, "visible", false)
        }

        // In a wide window the content column sits right of the rail; every dialog still sits
        // over the middle of the window.
        function test_dialogsCentreOnTheWindow() {
            start()
            verify(frame.shell.wide)
            const settings = page(2)
            const openers = [
                () => {
                    mouseClick(findChild(settings, "connection-help"))
                    return findChild(settings, "help-dialog")
                },
                () => SettingsPages.showAppearanceChooser(settings, fixture.controller),
            ]
            for (const openDialog of openers) {
                const dialog = openDialog()
                tryCompare(dialog, "opened", true)
                const box = dialog.background.mapToItem(null, 0, 0)
                fuzzyCompare(box.x + dialog.background.width / 2, root.width / 2, 1)
                fuzzyCompare(box.y + dialog.background.height / 2, root.height / 2, 1)
                keyClick(Qt.Key_Escape)
                // The appearance chooser is gone once closed.
                tryVerify(() => !dialog.visible)
            }
        }

        function test_mainPagesShareOneTitleSize() {
            start()
            const settingsTitle = findChild(page(2), "settings-title")
            const locationsTitle = withText(page(1), "Choose a location")
            verify(locationsTitle)
            compare(settingsTitle.font.pixelSize, Theme.text.headlineSmall.size)
            compare(locationsTitle.font.pixelSize, settingsTitle.font.pixelSize)
            compare(settingsTitle.font.weight, locationsTitle.font.weight)
        }

        function test_licensesKeepThePageMarginUnderTheTitleBar() {
            start()
            SettingsPages.openLicenses(page(2))
            tryCompare(findChild(frame, "page-stack"), "busy", false)
            const licenses = topPage()
            compare(licenses.objectName, "licenses-screen")
            tryVerify(() => findChild(licenses, "license-0") !== null)
            const bar = findChild(licenses, "title-bar")
            const card = findChild(licenses, "license-0")
            compare(card.mapToItem(bar, 0, 0).y - bar.height, 24)
        }

        function test_refreshLocationsLinesUpWithTheErrorText() {
            start(f => f.failCatalog(503))
            const home = page(0)
            const error = findChild(home, "load-error")
            const button = findChild(home, "refresh-locations")
            verify(error.visible && button.visible)
            // Once the layout has placed the two, shown together with the error.
            const labelX = () => button.contentItem.mapToItem(home, 0, 0).x
            const errorX = () => error.mapToItem(home, 0, 0).x
            tryVerify(() => labelX() === errorX(), 5000, labelX() + " != " + errorX())
            // Still the whole button is pressable: it starts left of its label.
            verify(button.mapToItem(home, 0, 0).x < error.mapToItem(home, 0, 0).x)
            fixture.failCatalog(0)
        }
    }
}
