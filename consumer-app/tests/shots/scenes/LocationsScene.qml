import QtQuick
import VellVPN
import VellVPN.Testing

// The locations page over a catalog of eleven countries: the eight with flag images and three
// that show their letters; then a first load that failed, and the page of a user who chose
// "Not now", before any catalog.
PageBody {
    id: scene

    readonly property var shotStates: ["catalog", "filtered", "empty-search", "load-error",
        "first-load-failed", "consent-missing"]
    property AppController controller: fixture.controller
    readonly property bool shotReady: controller.choices.initialized && !controller.catalog.loading
    implicitHeight: screen.contentHeight

    function endpoint(id, city, country, code, category, status, online) {
        return {id: id, city: city, country: country, country_code: code, region: "Earth",
                category: category, status: status, verified_online: online}
    }

    function search(text, filter) {
        screen._filter = filter
        findSearch().text = text
    }

    function findSearch() {
        for (const stack = [screen]; stack.length > 0;) {
            const item = stack.pop()
            if (item.objectName === "search")
                return item
            for (let i = 0; i < item.children.length; ++i)
                stack.push(item.children[i])
        }
        return null
    }

    property ControllerFixture fixture: ControllerFixture {
        Component.onCompleted: {
            storeConsent()
            storePersona("privacy")
            setCatalog([
                scene.endpoint("vpn-gaming-sg", "Singapore", "Singapore", "SG", "Gaming", "healthy", true),
                scene.endpoint("vpn-communication-in", "Mumbai", "India", "IN", "Calls & access", "degraded", true),
                scene.endpoint("vpn-privacy-ca", "Toronto", "Canada", "CA", "Privacy", "healthy", true),
                scene.endpoint("vpn-general-de", "Frankfurt", "Germany", "DE", "General", "healthy", true),
                scene.endpoint("vpn-general-gb", "London", "United Kingdom", "GB", "General", "healthy", false),
                scene.endpoint("vpn-gaming-us", "Dallas", "United States", "US", "Gaming", "offline", false),
                scene.endpoint("vpn-general-au", "Sydney", "Australia", "AU", "General", "provisioning", false),
                scene.endpoint("vpn-streaming-nl", "Amsterdam", "Netherlands", "NL", "Streaming", "healthy", true),
                scene.endpoint("vpn-privacy-ch", "Zurich", "Switzerland", "CH", "Privacy", "provisioning", false),
                scene.endpoint("vpn-gaming-jp", "Tokyo", "Japan", "JP", "Gaming", "planned", false),
                scene.endpoint("vpn-preview-br", "Sao Paulo", "Brazil", "BR", "Preview", "mock", false),
            ])
            controller.initialize(null)
        }
    }

    property ControllerFixture failing: ControllerFixture {
        Component.onCompleted: {
            storeConsent()
            storePersona("privacy")
            failCatalog(503)
        }
    }
    property ControllerFixture declined: ControllerFixture {
        Component.onCompleted: storePersona("privacy")
    }

    // Centred and as wide as the shell allows once onboarding is done.
    Item {
        LocationsScreen {
            id: screen
            width: Math.min(parent.width, 720)
            height: parent.height
            anchors.horizontalCenter: parent.horizontalCenter
            controller: scene.controller
        }
    }

    states: [
        State {
            name: "catalog"
            StateChangeScript { script: scene.search("", "All") }
        },
        State {
            name: "filtered"
            StateChangeScript { script: scene.search("", "Gaming") }
        },
        State {
            name: "empty-search"
            StateChangeScript { script: scene.search("atlantis", "All") }
        },
        State {
            name: "load-error"
            StateChangeScript {
                script: {
                    scene.search("", "All")
                    scene.fixture.failCatalog(503)
                    scene.fixture.controller.refresh(null)
                }
            }
        },
        State {
            name: "first-load-failed"
            StateChangeScript {
                script: {
                    scene.search("", "All")
                    scene.controller = scene.failing.controller
                    scene.controller.initialize(null)
                }
            }
        },
        State {
            name: "consent-missing"
            StateChangeScript {
                script: {
                    scene.search("", "All")
                    scene.controller = scene.declined.controller
                    scene.controller.initialize(null)
                    scene.controller.deferConsent()
                }
            }
        }
    ]
}
