import QtQuick
import QtQuick.Controls
import QtTest
import VellVPN
import VellVPN.Testing

// The shell over a real controller with the scripted back end and the development service.
Item {
    id: top
    width: 1000
    // Tall enough for the whole disclosure.
    height: 1500

    Component {
        id: fixtureComponent
        ControllerFixture {}
    }
    // Simple pages in the shell's slots: a button that counts its presses, and the signals the
    // real screens give the shell.
    Component {
        id: testPage
        Item {
            property AppController controller
            property int presses: 0
            signal submit(string persona, var done)
            signal chooseLocation
            signal toggleConnection
            signal selected

            Button {
                objectName: "page-button"
                text: "Press"
                onClicked: parent.presses++
            }
        }
    }
    Component {
        id: frameComponent
        AppFrame {
            anchors.fill: parent
            homePage: testPage
            locationsPage: testPage
            settingsPage: testPage
            onboardingPage: testPage
        }
    }

    Component {
        id: appComponent
        VellVpnApp {}
    }

    TestCase {
        id: test
        name: "Shell"
        when: windowShown

        property var fixture
        property var frame

        function init() {
            top.width = 1000;
            fixture = createTemporaryObject(fixtureComponent, test);
        }
        // The shell goes before the controller it reads.
        function cleanup() {
            // Operations still running would end after their controller is gone: stop a tunnel
            // left starting and wait for every operation to end.
            if (fixture) {
                if (fixture.controller.connection.busy)
                    fixture.controller.disconnect(null);
                tryCompare(fixture.controller.connection, "busy", false);
                tryCompare(fixture.controller.catalog, "loading", false);
                // A superseded connect may still be giving its registration back.
                tryVerify(() => fixture.settled());
            }
            if (frame)
                frame.destroy();
            frame = null;
            wait(0);
        }

        // Starts the shell over the fixture's controller and waits until it has started.
        function start() {
            frame = createTemporaryObject(frameComponent, top, { controller: fixture.controller });
            tryCompare(fixture.controller.choices, "initialized", true);
            tryCompare(fixture.controller.catalog, "loading", false);
        }
        function startMain() {
            fixture.storeConsent();
            fixture.storePersona("gaming");
            start();
            tryVerify(() => fixture.controller.catalog.selectedEndpointId !== "");
            compare(frame.shell.content, ShellState.Main);
        }
        function visibleItem(name) {
            const item = findChild(frame, name);
            return item !== null && item.visible && item.width > 0;
        }
        function page(index) {
            return findChild(frame, ["home-slot", "locations-slot", "settings-slot"][index]).item;
        }

        function test_contentFollowsTheControllerInOrder() {
            fixture.hold("getStatus");
            startHeld();
            verify(visibleItem("startup-view"));
            verify(!visibleItem("navigation-bar") && !visibleItem("navigation-rail"));
            fixture.release("getStatus");
            tryCompare(frame.shell, "content", ShellState.Disclosure);
            verify(!visibleItem("startup-view"));
            // "Not now" defers consent: onboarding, still without navigation and nothing sent.
            mouseClick(findChild(frame, "disclosure-decline"));
            compare(frame.shell.content, ShellState.Onboarding);
            verify(!visibleItem("navigation-bar") && !visibleItem("navigation-rail"));
            compare(fixture.requests("GET", "/v1/endpoints"), 0);
        }
        // Agreeing in the first-run disclosure records consent and goes on to onboarding.
        function test_agreeingInTheDisclosureRecordsConsent() {
            start();
            compare(frame.shell.content, ShellState.Disclosure);
            mouseClick(findChild(frame, "disclosure-accept"));
            tryCompare(fixture.controller.choices, "disclosureAccepted", true);
            tryCompare(frame.shell, "content", ShellState.Onboarding);
        }
        function startHeld() {
            frame = createTemporaryObject(frameComponent, top, { controller: fixture.controller });
            tryVerify(() => fixture.waiting("getStatus"));
        }

        // A returning user whose consent is missing sees the disclosure with navigation.
        function test_disclosureWithNavigationForAReturningUser() {
            fixture.storePersona("gaming");
            start();
            compare(frame.shell.content, ShellState.Disclosure);
            verify(visibleItem("navigation-rail"));
        }

        function test_navigationSwitchesAtTheThresholdAndKeepsThePage() {
            startMain();
            top.width = 900;
            verify(visibleItem("navigation-rail"));
            verify(visibleItem("navigation-divider"));
            verify(!visibleItem("navigation-bar"));
            mouseClick(findChild(frame, "rail-settings"));
            compare(frame.shell._pageIndex, 2);
            top.width = 899;
            verify(visibleItem("navigation-bar"));
            verify(!visibleItem("navigation-rail"));
            compare(frame.shell._pageIndex, 2);
            verify(page(2).visible && !page(0).visible);
            mouseClick(findChild(frame, "bar-locations"));
            compare(frame.shell._pageIndex, 1);
            top.width = 900;
            compare(frame.shell._pageIndex, 1);
            verify(page(1).visible);
        }

        function test_contentWidthBeforeAndAfterOnboarding() {
            fixture.storeConsent();
            start();
            compare(frame.shell.content, ShellState.Onboarding);
            compare(findChild(frame, "shell-content").width, 540);
            fixture.controller.completeOnboarding("privacy", null);
            tryCompare(frame.shell, "content", ShellState.Main);
            compare(findChild(frame, "shell-content").width, 720);
            top.width = 600;
            compare(findChild(frame, "shell-content").width, 600);
        }

        function test_pagesKeepTheirStateAndTheHomeSignalsReachTheShell() {
            startMain();
            page(2).presses = 5;
            page(0).chooseLocation();
            compare(frame.shell._pageIndex, 1);
            page(1).selected();
            compare(frame.shell._pageIndex, 0);
            compare(page(2).presses, 5);
            compare(page(0).controller, fixture.controller);
            // Each page fills the content column.
            const content = findChild(frame, "shell-content");
            compare(page(0).width, content.width);
            compare(page(0).height, content.height);
        }

        function test_deletionBlocksPointerAndKeyboardAndTheToggle() {
            startMain();
            const button = findChild(page(0), "page-button");
            button.forceActiveFocus();
            fixture.hold("disconnect");
            fixture.controller.deleteInstallationData(null);
            tryVerify(() => fixture.waiting("disconnect"));
            verify(fixture.controller.access.deleting);
            verify(visibleItem("deletion-layer"));
            compare(findChild(frame, "deletion-text").text, "Deleting installation data…");
            mouseClick(button);
            keyClick(Qt.Key_Space);
            keyClick(Qt.Key_Return);
            compare(page(0).presses, 0);
            const calls = fixture.adapterCalls().length;
            page(0).toggleConnection();
            compare(fixture.adapterCalls().length, calls);
            fixture.release("disconnect");
            tryCompare(fixture.controller.access, "deleting", false);
            verify(!visibleItem("deletion-layer"));
            // After the deletion: onboarding, with the last page index kept.
            compare(frame.shell.content, ShellState.Onboarding);
            const onboarding = findChild(frame, "onboarding-slot").item;
            mouseClick(findChild(onboarding, "page-button"));
            compare(onboarding.presses, 1);
        }

        function test_toggleWhileConnectingDisconnects() {
            startMain();
            fixture.report("connecting");
            tryCompare(fixture.controller.connection, "phase", ConnectionState.Connecting);
            page(0).toggleConnection();
            tryVerify(() => fixture.adapterCalls().indexOf("disconnect") >= 0);
            verify(fixture.adapterCalls().indexOf("prepare") < 0);
        }

        function test_toggleConnectsAndDisconnects() {
            startMain();
            page(0).toggleConnection();
            tryVerify(() => fixture.adapterCalls().indexOf("prepare") >= 0);
            tryVerify(() => fixture.adapterCalls().some(c => c.startsWith("connect ")));
            fixture.report("connected");
            tryCompare(fixture.controller.connection, "established", true);
            page(0).toggleConnection();
            tryVerify(() => fixture.adapterCalls().indexOf("disconnect") >= 0);
        }

        // Without consent the main button asks on the privacy page first.
        function startDeferred() {
            fixture.storePersona("gaming");
            start();
            fixture.controller.deferConsent();
            compare(frame.shell.content, ShellState.Main);
        }
        function privacyScreen() {
            return findChild(frame, "page-stack").currentItem;
        }

        function test_toggleWithoutConsentClosedWithoutAgreeingDoesNothing_data() {
            return [{ tag: "back button", close: () => mouseClick(findChild(privacyScreen(), "page-back")) },
                    { tag: "Escape", close: () => keyClick(Qt.Key_Escape) },
                    { tag: "Not now", close: () => mouseClick(findChild(privacyScreen(), "disclosure-decline")) }];
        }
        function test_toggleWithoutConsentClosedWithoutAgreeingDoesNothing(data) {
            startDeferred();
            const calls = fixture.adapterCalls();
            page(0).toggleConnection();
            const screen = privacyScreen();
            compare(screen.title, "Privacy & VPN use");
            compare(findChild(screen, "disclosure-accept").text, "Agree & continue");
            data.close();
            compare(privacyScreen(), frame.shell);
            wait(100);
            compare(fixture.adapterCalls(), calls);
            compare(fixture.controller.connection.phase, ConnectionState.Disconnected);
            verify(!fixture.controller.choices.disclosureAccepted);
            compare(fixture.requests("GET", "/v1/endpoints"), 0);
        }

        function test_toggleWithoutConsentAgreeRecordsConsentThenConnects() {
            startDeferred();
            page(0).toggleConnection();
            mouseClick(findChild(privacyScreen(), "disclosure-accept"));
            compare(privacyScreen(), frame.shell);
            tryCompare(fixture.controller.choices, "disclosureAccepted", true);
            tryVerify(() => fixture.adapterCalls().indexOf("prepare") >= 0);
        }

        function test_toggleDoesNotConnectWhenRecordingConsentFails() {
            startDeferred();
            page(0).toggleConnection();
            fixture.breakPreferences();
            mouseClick(findChild(privacyScreen(), "disclosure-accept"));
            wait(300);
            verify(!fixture.controller.choices.disclosureAccepted);
            verify(fixture.adapterCalls().indexOf("prepare") < 0);
        }

        // Nothing was stored, so the first run stays on the form, and the window says why.
        function test_aFailedFirstChoiceStaysOnTheFormAndSaysSo() {
            fixture.storeConsent();
            start();
            compare(frame.shell.content, ShellState.Onboarding);
            fixture.breakPreferences();
            let answer = null;
            findChild(frame, "onboarding-slot").item.submit("gaming", result => answer = result);
            tryVerify(() => answer !== null);
            verify(!answer.ok);
            compare(findChild(frame, "message-area").message,
                    "Could not save starting location. Please try again.");
            compare(fixture.controller.choices.persona, ChoicesState.Unchosen);
            compare(frame.shell.content, ShellState.Onboarding);
        }

        // The user goes to another window and comes back to this one (as the window reports
        // it; the offscreen platform keeps every window active).
        function leaveAndReturn() {
            frame.shell._activeChanged(false);
            frame.shell._activeChanged(true);
        }

        // Activations during the start are no returns to the window: the service sees one
        // enrolment and one catalog request. A return once the start has ended loads again.
        function test_aStartEnrolsOnceAndFetchesOnce() {
            fixture.storeConsent();
            fixture.storePersona("gaming");
            fixture.hold("getStatus");
            startHeld();
            leaveAndReturn();
            leaveAndReturn();
            wait(200);
            tryCompare(fixture.controller.catalog, "loading", false);
            fixture.delay("/v1/endpoints", 400);
            fixture.release("getStatus");
            tryCompare(fixture.controller.catalog, "loading", true);
            leaveAndReturn();
            tryCompare(fixture.controller.catalog, "loading", false, 5000);
            compare(fixture.requests("POST", "/v1/installations/challenge"), 1);
            compare(fixture.requests("POST", "/v1/sessions"), 1);
            compare(fixture.requests("GET", "/v1/endpoints"), 1);
            leaveAndReturn();
            tryVerify(() => fixture.requests("GET", "/v1/endpoints") === 2);
            tryCompare(fixture.controller.catalog, "loading", false, 5000);
            compare(fixture.requests("POST", "/v1/installations/challenge"), 1);
        }

        // Messages float over the content: above the bottom bar in a narrow window, centred
        // beside the rail in a wide one, centred on the window over a page on top.
        function test_messagesFloatOverTheContent_data() {
            return [{ tag: "narrow", width: 899 }, { tag: "wide", width: 1000 }];
        }
        function test_messagesFloatOverTheContent(data) {
            startMain();
            top.width = data.width;
            const host = findChild(frame, "message-area");
            host.showSnackBar("Saved.", 4000);
            const bar = findChild(frame, "snack-bar");
            const place = bar.mapToItem(frame, 0, 0, bar.width, bar.height);
            const content = findChild(frame, "shell-content");
            const column = content.mapToItem(frame, 0, 0, content.width, content.height);
            fuzzyCompare(place.x + place.width / 2, column.x + column.width / 2, 0.5);
            fuzzyCompare(column.y + column.height - (place.y + place.height), 16, 0.5);
            const navigation = findChild(frame, "navigation-bar");
            if (navigation.visible)
                verify(place.y + place.height <= navigation.mapToItem(frame, 0, 0).y);
            SettingsPages.openPrivacy(page(0));
            const over = bar.mapToItem(frame, 0, 0, bar.width, bar.height);
            fuzzyCompare(over.x + over.width / 2, frame.width / 2, 0.5);
            fuzzyCompare(frame.height - (over.y + over.height), 16, 0.5);
        }

        function test_resumeDuringARefreshStartsNoSecondRefresh() {
            startMain();
            compare(fixture.requests("GET", "/v1/endpoints"), 1);
            fixture.delay("/v1/endpoints", 800);
            frame.shell._resumed();
            tryCompare(fixture.controller.catalog, "loading", true);
            frame.shell._resumed();
            tryCompare(fixture.controller.catalog, "loading", false, 5000);
            compare(fixture.requests("GET", "/v1/endpoints"), 2);
        }

        // Without a tray a close closes the window (and so ends the app); with one it only hides
        // the window, also during a deletion, which goes on to its end with nothing shown.
        function test_withATrayClosingOnlyHidesTheWindow() {
            fixture.storeConsent();
            fixture.storePersona("gaming");
            const plain = createTemporaryObject(appComponent, null, { controller: fixture.controller });
            tryCompare(fixture.controller.choices, "initialized", true);
            tryCompare(fixture.controller.catalog, "loading", false);
            compare(plain.close(), true);
            verify(!plain.visible);
            plain.destroy();

            const app = createTemporaryObject(appComponent, null,
                                              { controller: fixture.controller, closeHides: true });
            compare(app.close(), false);
            verify(!app.visible);
            app.show();
            verify(app.visible);
            fixture.hold("disconnect");
            fixture.controller.deleteInstallationData(null);
            tryVerify(() => fixture.waiting("disconnect"));
            compare(app.close(), false);
            verify(!app.visible);
            verify(!findChild(app.contentItem, "deletion-closing").visible);
            verify(fixture.controller.access.deleting);
            fixture.release("disconnect");
            tryCompare(fixture.controller.access, "deleting", false);
            wait(50);
            verify(!app.visible);
            app.destroy();
            wait(0);
        }

        // A close during a deletion waits for its end and says so; the window then closes.
        function test_closingTheWindowWaitsForTheDeletion() {
            fixture.storeConsent();
            fixture.storePersona("gaming");
            const app = createTemporaryObject(appComponent, null, { controller: fixture.controller });
            compare(app.title, "VellVPN");
            tryCompare(fixture.controller.choices, "initialized", true);
            tryCompare(fixture.controller.catalog, "loading", false);
            fixture.hold("disconnect");
            fixture.controller.deleteInstallationData(null);
            tryVerify(() => fixture.waiting("disconnect"));
            const closing = findChild(app.contentItem, "deletion-closing");
            verify(!closing.visible);
            app.close();
            wait(50);
            verify(app.visible);
            verify(closing.visible);
            compare(closing.text, "VellVPN closes when the deletion has finished.");
            fixture.release("disconnect");
            tryCompare(app, "visible", false);
            verify(!fixture.controller.access.deleting);
            compare(fixture.controller.choices.persona, ChoicesState.Unchosen);
            app.destroy();
            wait(0);
        }
    }
}
