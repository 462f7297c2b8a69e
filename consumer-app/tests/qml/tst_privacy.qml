import QtQuick
import QtTest
import VellVPN

Item {
    id: top
    width: 720
    height: 900

    Component {
        id: disclosureComponent
        PrivacyDisclosure {
            anchors.fill: parent
        }
    }
    Component {
        id: screenComponent
        PrivacyScreen {}
    }
    Component {
        id: stackComponent
        PageStack {
            anchors.fill: parent
            initialItem: Item {}
        }
    }

    TestCase {
        id: test
        name: "Privacy"
        when: windowShown

        function button(view, name) {
            return findChild(view, name);
        }

        function test_consentModeAndReadOnlyMode_data() {
            return [{ tag: "consent", consentMode: true, main: "Agree & continue", decline: true },
                    { tag: "read only", consentMode: false, main: "Done", decline: false }];
        }
        function test_consentModeAndReadOnlyMode(data) {
            const view = createTemporaryObject(disclosureComponent, top,
                                               { consentMode: data.consentMode });
            compare(button(view, "disclosure-accept").text, data.main);
            compare(button(view, "disclosure-decline").visible, data.decline);
            compare(button(view, "disclosure-title").text, "Before you connect");
            compare(button(view, "disclosure-permission").text,
                    "Administrator permission is requested separately when you connect.");
        }

        // While the action runs a second press is impossible and "Not now" is disabled; both come
        // back once it answers, whatever the answer.
        function test_submittingDisablesBothButtonsUntilTheActionEnds() {
            let started = 0;
            let finish = null;
            let declined = 0;
            const view = createTemporaryObject(disclosureComponent, top, {
                consentMode: true,
                accept: done => { started++; finish = done; },
                decline: () => declined++
            });
            const accept = button(view, "disclosure-accept");
            const decline = button(view, "disclosure-decline");
            mouseClick(accept);
            compare(started, 1);
            verify(view.submitting);
            verify(!accept.enabled && !decline.enabled);
            mouseClick(accept);
            mouseClick(decline);
            accept.Accessible.pressAction();
            compare(started, 1);
            compare(declined, 0);
            finish({ ok: false, error: "preferences cannot be written" });
            verify(!view.submitting);
            verify(accept.enabled && decline.enabled);
            mouseClick(decline);
            compare(declined, 1);
        }

        function test_buttonsArePressableByAssistiveTechnology() {
            let accepted = 0;
            const view = createTemporaryObject(disclosureComponent, top, {
                consentMode: true,
                accept: done => { accepted++; done(); }
            });
            const accept = button(view, "disclosure-accept");
            compare(accept.Accessible.name, "Agree & continue");
            accept.Accessible.pressAction();
            compare(accepted, 1);
        }

        function test_screenClosesWithItsResult_data() {
            return [{ tag: "agree", consentMode: true, press: "disclosure-accept", result: true },
                    { tag: "not now", consentMode: true, press: "disclosure-decline", result: false },
                    { tag: "done", consentMode: false, press: "disclosure-accept", result: true },
                    { tag: "back", consentMode: true, press: "page-back", result: undefined }];
        }
        function test_screenClosesWithItsResult(data) {
            const stack = createTemporaryObject(stackComponent, top);
            const results = [];
            const screen = stack.push(screenComponent, { consentMode: data.consentMode });
            screen.done = result => results.push(result);
            compare(findChild(screen, "page-title").text, "Privacy & VPN use");
            mouseClick(findChild(screen, data.press));
            compare(results.length, 1);
            compare(results[0], data.result);
            compare(stack.depth, 1);
        }
    }
}
