import QtQuick
import QtTest
import VellVPN
import VellVPN.Testing

// Icons as drawn: at the theme's icon size also where a button stretches them, and outlined in
// the navigation and on the settings page, where they stand side by side.
Item {
    id: root
    width: 1000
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
    Component {
        id: titleBarComponent
        TitleBar {
            width: 400
            title: "Title"
        }
    }
    // An icon alone on a plain background, to measure its ink.
    Component {
        id: sampleComponent
        Rectangle {
            property alias name: icon.name
            property alias size: icon.size
            width: icon.size
            height: icon.size
            color: "white"

            VectorIcon {
                id: icon
                anchors.fill: parent
                color: "black"
            }
        }
    }

    TestCase {
        id: test
        name: "Icons"
        when: windowShown

        property var fixture
        property var frame

        function init() {
            Theme.appearance = "light"
        }
        function cleanup() {
            if (frame)
                frame.destroy()
            frame = null
            wait(0)
        }

        // Qt 6.4's grabImage places an item by its own x and y, so the whole scene is grabbed
        // and the item's pixels are read from it: a row each, true where the icon is drawn (at
        // least half as far from the background as its strongest pixel, whatever the colours).
        function inkOf(item) {
            const image = grabImage(root)
            const at = item.mapToItem(root, 0, 0)
            const background = image.pixel(at.x, at.y)
            const distances = []
            let strongest = 0
            for (let y = at.y; y < at.y + item.height; ++y) {
                const row = []
                for (let x = at.x; x < at.x + item.width; ++x) {
                    const p = image.pixel(x, y)
                    const distance = Math.abs(p.r - background.r) + Math.abs(p.g - background.g)
                                     + Math.abs(p.b - background.b)
                    strongest = Math.max(strongest, distance)
                    row.push(distance)
                }
                distances.push(row)
            }
            return distances.map(row => row.map(distance => distance > strongest / 2))
        }
        // The size of the box around the drawn pixels.
        function drawnSize(item) {
            const rows = inkOf(item)
            let left = Infinity, top = Infinity, right = -1, bottom = -1
            rows.forEach((row, y) => row.forEach((ink, x) => {
                if (!ink)
                    return
                left = Math.min(left, x)
                right = Math.max(right, x)
                top = Math.min(top, y)
                bottom = Math.max(bottom, y)
            }))
            return { width: right - left + 1, height: bottom - top + 1 }
        }
        // The share of the drawn pixels that lie inside a solid 5 x 5 patch: none of an
        // outlined glyph's thin strokes, a good part of a filled one's areas.
        function solidShare(item) {
            const rows = inkOf(item)
            const inked = (x, y) => y >= 0 && y < rows.length && x >= 0 && x < rows[y].length
                                    && rows[y][x]
            let ink = 0, solid = 0
            rows.forEach((row, y) => row.forEach((drawn, x) => {
                if (!drawn)
                    return
                ++ink
                for (let dy = -2; dy <= 2; ++dy)
                    for (let dx = -2; dx <= 2; ++dx)
                        if (!inked(x + dx, y + dy))
                            return
                ++solid
            }))
            return solid / ink
        }
        function sample(name, size) {
            const item = createTemporaryObject(sampleComponent, root, { name: name, size: size })
            waitForRendering(item)
            return item
        }

        function startMain() {
            fixture = createTemporaryObject(fixtureComponent, test)
            fixture.storeConsent()
            fixture.storePersona("gaming")
            frame = frameComponent.createObject(root, { controller: fixture.controller })
            tryVerify(() => fixture.controller.choices.initialized && !fixture.controller.catalog.loading, 10000)
        }
        function allNamed(item, name, found) {
            if (item.objectName === name)
                found.push(item)
            for (let i = 0; i < item.children.length; ++i)
                allNamed(item.children[i], name, found)
            return found
        }

        // The back arrow and the appearance button fill buttons of 48 with padding; their icons
        // are still drawn at 24, the same as the icon alone.
        function test_iconButtonsDrawTheirIconsAtTheThemeSize() {
            compare(Theme.icon.size, 24)
            const bar = createTemporaryObject(titleBarComponent, root)
            const buttons = [findChild(bar, "page-back")]
            startMain()
            buttons.push(findChild(findChild(frame, "home-slot").item, "appearance-button"))
            for (const button of buttons) {
                verify(button, "button")
                const icon = button.contentItem
                compare(icon.size, 24)
                // Each on top in its turn.
                bar.visible = button === buttons[0]
                frame.visible = !bar.visible
                waitForRendering(root)
                const drawn = drawnSize(icon)
                const alone = drawnSize(sample(icon.name, 24))
                verify(Math.abs(drawn.width - alone.width) <= 1
                       && Math.abs(drawn.height - alone.height) <= 1,
                       button.objectName + ": drawn " + drawn.width + "x" + drawn.height
                       + ", at 24 " + alone.width + "x" + alone.height)
            }
        }

        function test_navigationAndSettingsIconsAreOutlined() {
            startMain()
            const names = frame.shell.destinations.map(d => d.icon)
            const settings = findChild(frame, "settings-slot").item
            for (const icon of allNamed(settings, "tile-icon", []))
                names.push(icon.name)
            names.push(findChild(findChild(settings, "support"), "support-icon").name)
            verify(names.includes("outlined/help_outline"))
            frame.visible = false
            for (const name of names) {
                const share = solidShare(sample(name, 48))
                verify(share < 0.2, name + ": " + share.toFixed(2) + " of it is solid")
            }
            // The measure tells a filled glyph.
            verify(solidShare(sample("filled/home", 48)) >= 0.2)
        }
    }
}
