import QtQuick
import QtTest
import VellVPN
import VellVPN.Testing

// The layer shown while installation data is deleted, as drawn in the window: its texts stand
// out from the layer in both themes.
Item {
    id: root
    width: 720
    height: 600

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
        name: "DeletionOverlay"
        when: windowShown

        property var fixture

        function cleanup() {
            Theme.appearance = "light"
        }

        // WCAG's relative luminance and contrast ratio.
        function luminance(c) {
            const channel = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
            return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b)
        }
        function contrast(a, b) {
            const la = luminance(a), lb = luminance(b)
            return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
        }
        // The strongest contrast between any pixel of the item and its corner, the layer. Qt
        // 6.4's grabImage places an item by its own x and y, so the whole scene is grabbed.
        function strongestContrast(item) {
            const image = grabImage(root)
            const at = item.mapToItem(root, 0, 0)
            const background = image.pixel(at.x, at.y)
            let best = 1
            for (let y = at.y; y < at.y + item.height; ++y)
                for (let x = at.x; x < at.x + item.width; ++x)
                    best = Math.max(best, contrast(image.pixel(x, y), background))
            return best
        }

        function test_textsStandOutInBothThemes_data() {
            return [{ tag: "light", appearance: "light" }, { tag: "dark", appearance: "dark" }]
        }
        function test_textsStandOutInBothThemes(data) {
            fixture = createTemporaryObject(fixtureComponent, test)
            fixture.storeConsent()
            fixture.storePersona("gaming")
            const frame = createTemporaryObject(frameComponent, root,
                                                { controller: fixture.controller })
            tryVerify(() => fixture.controller.choices.initialized && !fixture.controller.catalog.loading, 10000)
            Theme.appearance = data.appearance
            fixture.hold("disconnect")
            fixture.controller.deleteInstallationData(null)
            tryVerify(() => fixture.waiting("disconnect"))
            frame.closing = true
            for (const key of ["deletion-text", "deletion-closing"]) {
                const text = findChild(frame, key)
                verify(text.visible && text.text !== "", key)
                waitForRendering(frame)
                const ratio = strongestContrast(text)
                verify(ratio >= 4.5, key + " " + data.appearance + ": contrast " + ratio.toFixed(2))
            }
            fixture.release("disconnect")
            tryCompare(fixture.controller.access, "deleting", false)
            // The window content goes before the controller it reads.
            frame.destroy()
            wait(0)
        }
    }
}
