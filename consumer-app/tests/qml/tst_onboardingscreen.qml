import QtQuick
import QtTest
import VellVPN
import VellVPN.Testing

Item {
    id: root
    width: 540
    height: 900

    Component {
        id: fixtureComponent
        ControllerFixture {}
    }

    // Hosted as the shell and Settings host it: the choice goes to completeOnboarding.
    Component {
        id: screenComponent
        OnboardingScreen {
            width: root.width
            height: root.height
            onSubmit: (persona, done) => {
                test.submissions.push(persona)
                test.controller.completeOnboarding(persona, answer => {
                    test.answers.push(answer)
                    done(answer)
                })
            }
        }
    }

    TestCase {
        id: test
        name: "OnboardingScreen"
        when: windowShown

        property var fixture
        property AppController controller
        property var screen
        property var submissions: []
        property var answers: []

        function init() {
            Theme.appearance = "light"
            submissions = []
            answers = []
        }

        function start(persona, current) {
            fixture = createTemporaryObject(fixtureComponent, root)
            fixture.storeConsent()
            if (persona !== "")
                fixture.storePersona(persona)
            fixture.failCatalog(503) // the catalog plays no part here
            controller = fixture.controller
            controller.initialize(null)
            tryVerify(() => controller.choices.initialized && !controller.catalog.loading, 10000)
            screen = createTemporaryObject(screenComponent, root, {current: current})
        }

        function item(key) {
            const found = findChild(screen, key)
            verify(found, key)
            return found
        }

        function marked() {
            return ["gaming", "calls", "privacy", "everyday"].filter(name => item(name).marked)
        }

        function test_firstRun() {
            start("", "")
            compare(item("title").text, "Welcome to VellVPN")
            compare(marked(), ["everyday"])
            compare(item("go").text, "Get started")
            const children = item("choices").children
            const tiles = []
            for (let i = 0; i < children.length; ++i)
                if (children[i].objectName !== "")
                    tiles.push(children[i])
            compare(tiles.map(t => t.objectName), ["gaming", "calls", "privacy", "everyday"])
            compare(tiles.map(t => t.choice.title),
                    ["Gaming", "Calls & access", "Privacy", "Everyday browsing"])
            compare(tiles.map(t => t.choice.subtitle),
                    ["Start with a gaming location", "Explore alternative routes",
                     "Browse through an encrypted tunnel", "A simple starting point"])
            verify(item("everyday").Accessible.checked)
            const background = findChild(item("everyday"), "tile-background")
            compare(background.color, Theme.colors.primaryContainer)
            compare(background.border.width, 1.5)
        }

        function test_editorStartsOnTheStoredUse() {
            start("privacy", "privacy")
            compare(item("title").text, "Your starting location")
            compare(marked(), ["privacy"])
            compare(item("go").text, "Save preference")
            mouseClick(item("privacy"))
            compare(marked(), ["privacy"])
            mouseClick(item("calls"))
            compare(marked(), ["calls"])
            compare(controller.choices.persona, ChoicesState.Privacy)
        }

        // Two quick presses submit once; the page resets when the answer arrives.
        function test_submitOnce() {
            start("", "")
            mouseClick(item("gaming"))
            mouseClick(item("go"))
            compare(item("go").text, "Saving\u2026")
            verify(!item("go").enabled)
            verify(!item("calls").enabled)
            mouseClick(item("go"))
            item("go").Accessible.pressAction()
            compare(submissions, ["gaming"])
            tryVerify(() => test.answers.length === 1)
            verify(answers[0].ok)
            compare(controller.choices.persona, ChoicesState.Gaming)
            compare(controller.catalog.selectedEndpointId, "vpn-gaming-sg")
            compare(item("go").text, "Get started")
            verify(item("go").enabled)
        }

        function test_failedSubmitCanBeRetried() {
            start("", "")
            mouseClick(item("privacy"))
            fixture.breakPreferences()
            mouseClick(item("go"))
            tryVerify(() => test.answers.length === 1)
            verify(!answers[0].ok)
            compare(item("go").text, "Get started")
            verify(item("go").enabled)
            compare(marked(), ["privacy"])
            compare(controller.choices.persona, ChoicesState.Unchosen)
            mouseClick(item("go"))
            compare(submissions, ["privacy", "privacy"])
            tryVerify(() => test.answers.length === 2)
        }

        // The host may replace the page before the answer arrives (the first run does).
        function test_pageGoneBeforeTheAnswer() {
            start("", "")
            failOnWarning(/.*/)
            mouseClick(item("go"))
            screen.destroy()
            tryVerify(() => test.answers.length === 1)
            verify(answers[0].ok)
            wait(50)
        }
    }
}
