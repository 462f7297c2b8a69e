import QtQuick
import QtTest
import VellVPN
import VellVPN.Testing

Item {
    id: root
    width: 560
    height: 1600

    // Every row state, two rows in one country, a General row and a category no chip names.
    readonly property var catalog: [
        endpoint("vpn-gaming-sg", "Singapore", "Singapore", "SG", "Gaming", "healthy", true),
        endpoint("vpn-gaming-de", "Frankfurt", "Germany", "DE", "Gaming", "healthy", false),
        endpoint("vpn-general-de", "Berlin", "Germany", "DE", "General", "degraded", true),
        endpoint("vpn-privacy-ca", "Toronto", "Canada", "CA", "Privacy", "healthy", true),
        endpoint("vpn-calls-in", "Mumbai", "India", "IN", "Calls & access", "provisioning", false),
        endpoint("vpn-streaming-us", "New York", "United States", "US", "Streaming", "offline", false),
        endpoint("vpn-preview-br", "Sao Paulo", "Brazil", "BR", "Preview", "mock", false),
        endpoint("vpn-gaming-jp", "Tokyo", "Japan", "JP", "Gaming", "planned", false),
    ]
    readonly property var allIds: catalog.map(e => e.id)

    function endpoint(id, city, country, code, category, status, online) {
        return {id: id, city: city, country: country, country_code: code, region: "Earth",
                category: category, status: status, verified_online: online}
    }

    Component {
        id: fixtureComponent
        ControllerFixture {}
    }

    // The page on the window's page stack, for the pages it opens.
    Component {
        id: stackComponent
        PageStack {
            width: root.width
            height: root.height
        }
    }

    Component {
        id: keyboardComponent
        KeyboardSupport {}
    }

    Component {
        id: screenComponent
        LocationsScreen {
            width: root.width
            height: root.height
        }
    }

    TestCase {
        id: test
        name: "LocationsScreen"
        when: windowShown

        property var fixture
        property AppController controller
        property var screen
        property int selections

        function init() {
            Theme.appearance = "light"
            selections = 0
        }

        // A returning user with consent and this use; the screen appears once the catalog
        // load has ended, one way or the other.
        function start(persona, prepare) {
            fixture = createTemporaryObject(fixtureComponent, root)
            fixture.storeConsent()
            if (persona !== "")
                fixture.storePersona(persona)
            fixture.setCatalog(root.catalog)
            if (prepare)
                prepare(fixture)
            controller = fixture.controller
            controller.initialize(null)
            tryVerify(() => controller.choices.initialized && !controller.catalog.loading, 10000)
            screen = createTemporaryObject(screenComponent, root, {controller: controller})
            screen.selected.connect(() => ++selections)
        }

        function item(key) {
            const found = findChild(screen, key)
            verify(found, key)
            return found
        }

        // The rows the list shows, in their order; the page is tall enough to make them all.
        function shownIds() {
            const list = item("locations-list")
            // The list applies model changes when it is next laid out.
            list.forceLayout()
            const ids = []
            for (let i = 0; i < list.count; ++i)
                ids.push(list.itemAtIndex(i).objectName)
            return ids
        }

        function type(text) {
            item("search").text = text
        }

        function choose(filter) {
            mouseClick(item("filter-" + filter))
        }

        function test_searchAndFilter_data() {
            return [
                {tag: "everything", search: "", filter: "All", ids: root.allIds,
                 summary: "8 locations \u00b7 7 countries"},
                {tag: "raw category is searched", search: "general", filter: "All",
                 ids: ["vpn-general-de"], summary: "1 location \u00b7 1 country"},
                {tag: "shown category is not", search: "everyday", filter: "All", ids: [],
                 summary: "0 locations \u00b7 0 countries"},
                {tag: "trimmed and lower-cased", search: "  DE ", filter: "All",
                 ids: ["vpn-gaming-de", "vpn-general-de"], summary: "2 locations \u00b7 1 country"},
                {tag: "Everyday keeps General", search: "", filter: "Everyday",
                 ids: ["vpn-general-de"], summary: "1 location \u00b7 1 country"},
                {tag: "catalog order", search: "", filter: "Gaming",
                 ids: ["vpn-gaming-sg", "vpn-gaming-de", "vpn-gaming-jp"],
                 summary: "3 locations \u00b7 3 countries"},
                {tag: "search within a filter", search: "de", filter: "Gaming",
                 ids: ["vpn-gaming-de"], summary: "1 location \u00b7 1 country"},
                {tag: "category under no chip", search: "streaming", filter: "All",
                 ids: ["vpn-streaming-us"], summary: "1 location \u00b7 1 country"},
                {tag: "exact category", search: "", filter: "Calls & access",
                 ids: ["vpn-calls-in"], summary: "1 location \u00b7 1 country"},
            ]
        }

        function test_searchAndFilter(data) {
            start("gaming")
            choose(data.filter)
            type(data.search)
            compare(shownIds(), data.ids)
            compare(item("summary").text, data.summary)
            compare(item("empty-state").visible, data.ids.length === 0)
            compare(item("pull-hint").visible, data.ids.length > 0)
            for (const label of LocationsTexts.filterLabels)
                compare(item("filter-" + label).selected, label === data.filter, label)
        }

        function test_noMatchAndClearFilters() {
            start("gaming")
            choose("Gaming")
            type("atlantis")
            compare(item("summary").text, "0 locations \u00b7 0 countries")
            verify(item("empty-state").visible)
            verify(!item("pull-hint").visible)
            mouseClick(item("clear-filters"))
            compare(item("search").text, "")
            verify(item("filter-All").selected)
            compare(shownIds(), root.allIds)

            // The clear button shows only while there is text, and empties the field.
            verify(!item("clear-search").visible)
            type("tok")
            verify(item("clear-search").visible)
            compare(item("clear-search").Accessible.name, "Clear search")
            mouseClick(item("clear-search"))
            compare(item("search").text, "")

            // A chip cannot be turned off: tapping the selected one keeps it.
            choose("All")
            verify(item("filter-All").selected)
            verify(item("chip-check").visible)
        }

        function test_rowTexts_data() {
            return [
                {tag: "available, suggested", id: "vpn-privacy-ca",
                 place: "Canada \u00b7 Privacy", availability: "Available \u00b7 Suggested"},
                {tag: "not verified", id: "vpn-gaming-de", place: "Germany \u00b7 Gaming",
                 availability: "Not verified"},
                {tag: "General shown as Everyday", id: "vpn-general-de",
                 place: "Germany \u00b7 Everyday", availability: "Limited availability"},
                {tag: "preparing", id: "vpn-calls-in", place: "India \u00b7 Calls & access",
                 availability: "Preparing"},
                {tag: "unavailable", id: "vpn-streaming-us",
                 place: "United States \u00b7 Streaming", availability: "Unavailable"},
                {tag: "preview", id: "vpn-preview-br", place: "Brazil \u00b7 Preview",
                 availability: "Preview"},
                {tag: "coming soon", id: "vpn-gaming-jp", place: "Japan \u00b7 Gaming",
                 availability: "Coming soon"},
            ]
        }

        function test_rowTexts(data) {
            start("privacy")
            const row = item(data.id)
            compare(findChild(row, "row-place").text, data.place)
            compare(findChild(row, "row-availability").text, data.availability)
        }

        function test_suggestionNeedsAPersona() {
            start("")
            compare(controller.choices.persona, ChoicesState.Unchosen)
            compare(findChild(item("vpn-privacy-ca"), "row-availability").text, "Available")
        }

        function test_selectedRowLook() {
            start("privacy")
            const chosen = item("vpn-privacy-ca")
            const other = item("vpn-gaming-sg")
            verify(chosen.selected)
            verify(chosen.Accessible.selected)
            verify(!other.Accessible.selected)
            verify(findChild(chosen, "row-check").visible)
            verify(findChild(other, "row-chevron").visible)
            const background = findChild(chosen, "row-background")
            tryCompare(background, "color", Theme.colors.primaryContainer)
            compare(background.border.color, Theme.colors.primary)
            compare(background.border.width, 1.5)
            compare(findChild(other, "row-background").border.color, Theme.colors.outlineVariant)
        }

        // A row that a search hides is kept for the next one shown; taking over another
        // location is no change of the row's own, so its look does not animate.
        function test_reusedRowsShowTheirLookAtOnce() {
            start("gaming")
            type("singapore")
            compare(shownIds(), ["vpn-gaming-sg"])
            type("singapore!")
            compare(shownIds(), [])
            type("")
            compare(shownIds(), root.allIds)
            const chosen = findChild(item("vpn-gaming-sg"), "row-background")
            compare(chosen.color, Theme.colors.primaryContainer)
            compare(chosen.border.width, 1.5)
            const other = findChild(item("vpn-privacy-ca"), "row-background")
            compare(other.color, Theme.colors.surface)
            compare(other.border.width, 1)
        }

        // Tab goes through the rows in list order, past the rows made at first, also after
        // scrolling has made and reused rows in another order.
        function test_tabFollowsTheRows() {
            const many = []
            for (let i = 10; i < 50; ++i)
                many.push(root.endpoint("vpn-row-" + i, "City " + i, "Land", "DE", "Gaming",
                                        "healthy", true))
            start("gaming", f => f.setCatalog(many))
            createTemporaryObject(keyboardComponent, root)
            screen.height = 600
            const list = item("locations-list")
            list.contentY = 3000
            list.forceLayout()
            list.contentY = list.originY - list.topMargin
            list.forceLayout()
            item("search").forceActiveFocus()
            const reached = []
            for (let i = 0; i < LocationsTexts.filterLabels.length + many.length; ++i) {
                keyClick(Qt.Key_Tab)
                list.forceLayout()
                reached.push(root.Window.activeFocusItem.objectName)
            }
            compare(reached, LocationsTexts.filterLabels.map(label => "filter-" + label)
                    .concat(many.map(e => e.id)))
        }

        // A location not verified online can be chosen; search and filter stay as they were.
        function test_chooseKeepsSearchAndFilter() {
            start("gaming")
            choose("Gaming")
            type("frank")
            item("search").forceActiveFocus()
            mouseClick(item("vpn-gaming-de"))
            verify(!item("search").activeFocus)
            tryCompare(controller.catalog, "selectedEndpointId", "vpn-gaming-de")
            tryCompare(test, "selections", 1)
            compare(item("search").text, "frank")
            verify(item("filter-Gaming").selected)
            verify(item("vpn-gaming-de").selected)
            compare(fixture.adapterCalls().filter(c => c.startsWith("connect")), [])
        }

        function test_failedChoiceStaysOnTheList() {
            start("gaming")
            fixture.breakPreferences()
            mouseClick(item("vpn-privacy-ca"))
            tryCompare(controller.catalog, "selectedEndpointId", "vpn-privacy-ca")
            wait(300)
            compare(selections, 0)
        }

        function test_busyDisablesOnlyRows() {
            start("gaming")
            fixture.report("connecting", "vpn-gaming-sg")
            tryCompare(controller.connection, "busy", true)
            verify(!item("vpn-privacy-ca").enabled)
            mouseClick(item("vpn-privacy-ca"))
            wait(100)
            compare(controller.catalog.selectedEndpointId, "vpn-gaming-sg")
            compare(selections, 0)
            choose("Privacy")
            verify(item("filter-Privacy").selected)
            type("toronto")
            compare(shownIds(), ["vpn-privacy-ca"])
        }

        function test_loadErrorAndTryAgain() {
            start("gaming", f => f.failCatalog(503))
            verify(controller.catalog.loadError !== "")
            verify(item("load-error").visible)
            compare(item("load-error").tone, NoticeTone.Error)
            compare(shownIds(), [])
            // The notice says what is wrong; clearing the filters would not help.
            verify(!item("empty-state").visible)
            verify(!item("consent-state").visible)

            // While the retry loads: the bar and the hint, no empty state, the button still on.
            fixture.failCatalog(0)
            fixture.delay("/v1/endpoints", 600)
            mouseClick(item("try-again"))
            tryCompare(controller.catalog, "loading", true)
            verify(item("loading-bar").visible)
            verify(item("pull-hint").visible)
            verify(!item("empty-state").visible)
            verify(item("try-again").enabled)
            tryCompare(controller.catalog, "loading", false, 10000)
            verify(!item("load-error").visible)
            compare(shownIds(), root.allIds)
        }

        // "Not now": no catalog is loaded, and the page says that consent is missing, not to
        // clear the filters. Agreeing on the privacy page it opens loads the catalog.
        function test_withoutConsentThePageSaysSo() {
            fixture = createTemporaryObject(fixtureComponent, root)
            fixture.setCatalog(root.catalog)
            controller = fixture.controller
            controller.initialize(null)
            tryCompare(controller.choices, "initialized", true)
            controller.deferConsent()
            const stack = createTemporaryObject(stackComponent, root)
            screen = createTemporaryObject(screenComponent, root, {controller: controller})
            stack.push(screen)
            verify(item("consent-state").visible)
            verify(!item("empty-state").visible)
            verify(!item("pull-hint").visible)
            compare(item("summary").text, "0 locations \u00b7 0 countries")

            mouseClick(item("review-consent"))
            const privacy = stack.currentItem
            verify(privacy !== screen)
            mouseClick(findChild(privacy, "disclosure-accept"))
            compare(stack.currentItem, screen)
            tryCompare(controller.choices, "disclosureAccepted", true)
            tryVerify(() => shownIds().length === root.allIds.length, 10000)
            verify(!item("consent-state").visible)
            verify(item("pull-hint").visible)
            compare(fixture.requests("GET", "/v1/endpoints"), 1)
        }

        function test_pullToRefresh() {
            start("gaming")
            fixture.delay("/v1/endpoints", 600)
            const list = item("locations-list")
            mouseDrag(list, list.width / 2, 40, 0, 300, Qt.LeftButton, Qt.NoModifier, 20)
            tryCompare(controller.catalog, "loading", true)
            verify(item("pull-indicator").visible)
            compare(item("pull-indicator").strokeWidth, 2.5)
            tryCompare(controller.catalog, "loading", false, 10000)
            tryCompare(item("pull-indicator"), "visible", false)
        }
    }
}
