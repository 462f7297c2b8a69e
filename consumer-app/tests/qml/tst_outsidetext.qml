import QtQuick
import QtTest
import VellVPN
import VellVPN.Testing

// Text from the service is shown as it stands: markup in the catalog is neither drawn nor
// followed, and the app's QML engine fetches nothing from the network.
Item {
    id: root
    width: 560
    height: 1400

    ConnectionCounter {
        id: listener
    }

    readonly property string image: "<img src=\"http://127.0.0.1:" + listener.port + "/t.png\">"
    readonly property string city: "<b>Bold</b>" + image
    readonly property string country: "<font size=6>Big</font>" + image

    Component {
        id: fixtureComponent
        ControllerFixture {}
    }
    Component {
        id: locationsComponent
        LocationsScreen {
            width: root.width
            height: root.height
        }
    }
    Component {
        id: homeComponent
        HomeScreen {
            width: root.width
            height: root.height
        }
    }
    Component {
        id: remoteImage
        Image {
            source: "http://127.0.0.1:" + listener.port + "/remote.png"
        }
    }
    TextMetrics {
        id: metrics
    }

    TestCase {
        id: test
        name: "OutsideText"
        when: windowShown

        function startedController() {
            const fixture = createTemporaryObject(fixtureComponent, root)
            fixture.storeConsent()
            fixture.storePersona("gaming")
            fixture.setCatalog([{
                id: "vpn-markup", city: root.city, country: root.country, country_code: "DE",
                region: "<i>Region</i>", category: "<u>Gaming</u>", status: "healthy",
                verified_online: true
            }])
            const controller = fixture.controller
            controller.initialize(null)
            tryVerify(() => controller.choices.initialized && !controller.catalog.loading, 10000)
            return controller
        }

        // Drawn as plain text, the markup's characters fill its lines (however it wraps); as
        // rich text it would shrink to the word it wraps and an image.
        function verifyLiteral(label, text) {
            verify(label, text)
            compare(label.text, text)
            compare(label.textFormat, Text.PlainText)
            metrics.font = label.font
            metrics.text = text
            verify(label.contentWidth * label.lineCount >= 0.9 * metrics.advanceWidth,
                   label.lineCount + " lines of " + label.contentWidth + " for "
                   + metrics.advanceWidth)
        }

        function test_catalogMarkupIsShownLiterallyAndNothingIsFetched() {
            const controller = startedController()
            const locations = createTemporaryObject(locationsComponent, root,
                                                    { controller: controller })
            const row = findChild(locations, "vpn-markup")
            verifyLiteral(findChild(row, "row-city"), root.city)
            verify(findChild(row, "row-place").text.startsWith(root.country))
            compare(findChild(row, "row-place").textFormat, Text.PlainText)
            locations.destroy()

            controller.select("vpn-markup", null)
            tryCompare(controller.catalog, "selectedEndpointId", "vpn-markup")
            const home = createTemporaryObject(homeComponent, root, { controller: controller })
            verifyLiteral(findChild(findChild(home, "selected-location"), "row-title"),
                          root.city + ", " + root.country)
            // Time for any fetch to reach the listener.
            wait(300)
            compare(listener.connections, 0)
        }

        function test_theEngineFetchesNoRemoteImage() {
            const image = createTemporaryObject(remoteImage, root)
            tryCompare(image, "status", Image.Error)
            wait(100)
            compare(listener.connections, 0)
        }
    }
}
